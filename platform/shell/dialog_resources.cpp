/*
 * Holds one dialog template as a constant and finds it by number: 102 gives its address, any other
 * id gives nullptr. Callers may keep the pointer without copying, as dialog.cpp does in its
 * records.
 */
#include "shell/dialog_resources.h"

namespace shell {
namespace {

// Dialog 102: the patcher's progress window.
const DialogTemplate kProgressDialog = {
    "Varnelアップデートパッチ 進行状況",
    178,
    55,
    "ＭＳ Ｐゴシック",
    9,
    {
        {-1, 4, 4, 68, 8, ControlAlign::kLeft, false, "現在処理中のファイル"},
        {1001, 3, 16, 172, 12, ControlAlign::kLeft, true, ""},
        {-1, 4, 32, 44, 8, ControlAlign::kLeft, false, "処理進行状況"},
        {1004, 8, 44, 36, 8, ControlAlign::kRight, false, "9999999999"},
        {1005, 44, 44, 44, 8, ControlAlign::kLeft, false, " / 9999999999"},
    },
};

}  // namespace

const DialogTemplate* FindDialogResource(int id) {
    return id == 102 ? &kProgressDialog : nullptr;
}

}  // namespace shell
