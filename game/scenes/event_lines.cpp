#include "scenes/event_lines.h"

#include <array>
#include <cstdint>

#include "engine/options.h"
#include "engine/text_font.h"
#include "field/world_grid.h"

// Slot n is line n. The guardian pairs 153-162 follow the order in which the guardians are met.
const char g_eventLines[kEventLineCount][kEventLineBytes] = {
    "　",
    // The opening.
    "それは遠い昔、セルヴァーナと呼ばれた地の物語。",
    "セルヴァーナは、五人の守護者に護られていた。",
    "守護者たちは魔石の力で、闇の王を封じていた。",
    "だがある夜、封印の塔に黒い雷が落ちた。",
    "守護者たちは闇に呑まれ、魔物へと姿を変えた。",
    "封印は弱まり、闇の王ゼフィローデが目覚めようとしている。",
    "人々は扉を閉ざし、祈ることしかできなかった。",
    "そのとき、古い武器を手にした者たちが現れた。",
    "彼らは記憶の魔石に導かれ、塔の麓へと向かう。",
    "守護者を解き放ち、再び封印を結ぶために。",
    "そして今、一人の戦士が最初の扉を開く。",
    "武器を取れ。物語は、ここから始まる。",
    // The entrance of the tower.
    "ここが塔の入り口か……。",
    "静かすぎる。魔物の気配すらない。",
    "……誰だ？　そこにいるのは。",
    "「よく来たな、魔石に選ばれし者よ」",
    "「守護者は五人。この先の部屋で待っている」",
    "「全ての守護者を解き放てば、道は開かれるだろう」",
    "「急げ。封印が解けるまで、もう時間がない」",
    // The second area.
    "ここから先が第二の領域……空気が重い。",
    "三つの扉の向こうに、強い力を感じる。",
    "扉の中には、選ばれた者しか通さないものもあるらしい。",
    "行くしかない。ゼフィローデはこの先だ。",
    // The hall of the crest.
    "広い部屋だ。床に古い紋章が刻まれている。",
    "紋章が光り始めた……！",
    "「ようやく来たか。待ちくたびれたぞ」",
    "「ここを通りたければ、その力を見せてみろ」",
    "闇の中から、巨大な影が姿を現した。",
    "「我は第二の領域を統べる者の一人」",
    "「ゼフィローデ様の眠りを妨げる者は許さぬ」",
    "影が腕を振り上げると、部屋が大きく揺れた。",
    "……退くわけにはいかない。",
    "「ほう、恐れぬか。面白い」",
    "「ならば、その武器ごと砕いてくれよう」",
    "「来るがいい、小さき戦士よ！」",
    "武器を構えろ。戦いが始まる。",
    "「後悔するなよ」",
    "「ここがお前の墓場だ」",
    "「さあ、始めようか！」",
    "影は膝をつき、静かに崩れ落ちた。",
    "紋章の光が、少しずつ消えていく。",
    "「……見事だ。我の負けだ」",
    "「お前ならば、あの方を止められるかもしれぬ」",
    "「先へ進め。残りの者が待っている」",
    "影は光の粒となって消えていった。",
    "部屋の奥で、何かが開く音がした。",
    "「忘れるな。闇は心の中にもある」",
    "「……さらばだ」",
    // The hall of ice.
    "冷たい風が吹き抜けていく。",
    "壁一面が、青い氷に覆われている。",
    "氷の奥で、何かがこちらを見ている。",
    "氷が砕け、鋭い爪が現れた。",
    "これが、この部屋の主か……！",
    "「温かい血の匂いがする」",
    "「久しぶりの客だ。ゆっくりしていけ」",
    "「永遠に、この氷の中でな」",
    "吐く息が白い。長くは戦えそうにない。",
    "「逃げ場はないぞ」",
    "「凍りつくがいい！」",
    "氷の主が、音を立てて崩れていく。",
    "「馬鹿な……我が氷が……」",
    "「この熱さ……お前の力は一体……」",
    "「……そうか、あの方が恐れていたのは」",
    "氷が溶け、床に水が広がっていく。",
    "部屋に温かさが戻ってきた。",
    "溶けた氷の中に、小さな光が見える。",
    "光は、塔の上を指している。",
    "「行け……その先に、答えがある」",
    "「……我も、昔は守る者だった」",
    // The altar.
    "祭壇の間に、不思議な光が満ちている。",
    "「また一つ、封印が解かれたか」",
    "「残る扉を全て開けば、上への道が現れる」",
    "「ゼフィローデは塔の頂で待っている」",
    "「己の力を信じて進め」",
    // The top of the tower.
    "ついに、塔の頂にたどり着いた。",
    "空は黒い雲に覆われ、雷が鳴り響いている。",
    "「よくぞここまで来た、魔石の戦士よ」",
    "「守護者どもを解き放ったのは、お前か」",
    "「だが、全ては無駄なことだ」",
    "「この世界は、再び闇に還るのだから」",
    "ゼフィローデ……お前を倒して、全てを終わらせる！",
    "「ほう……少しはやるようだな」",
    "「ならば、本当の姿を見せてやろう」",
    "ゼフィローデの体が、黒い炎に包まれていく。",
    "「まだだ……まだ終わらぬ……」",
    "「この程度で、我を倒せると思うな」",
    "「闇よ、我に力を！」",
    "闇が渦を巻き、ゼフィローデに吸い込まれていく。",
    "塔全体が、大きく揺れている。",
    "「来い。最後まで付き合ってやる」",
    "「なぜだ……なぜ倒れぬ……」",
    "「お前のその力は、どこから来る……」",
    "「守護者どもの……魔石の力か……」",
    "「認めぬ……認めぬぞ！」",
    "ゼフィローデの体が、内側から光り始めた。",
    "「ならば、全てを道連れにしてくれる！」",
    "鼓動のような音が、塔に響き渡る。",
    "「これが、我の最後の姿だ」",
    "「この世界ごと、消え去るがいい！」",
    "……負けるわけにはいかない。",
    "ここで終わらせる。みんなのために。",
    "これが最後の戦いだ！",
    "「来い、魔石の戦士よ！」",
    "ゼフィローデの体が、光の中に砕け散った。",
    // The fall of the tower.
    "塔が、音を立てて崩れ始めた。",
    "「……これで終わったと思うな」",
    "「闇は消えぬ……人の心がある限り……」",
    "ゼフィローデの声が、遠くなっていく。",
    "足元の床に、大きな亀裂が走る。",
    "急いでここから出なければ！",
    "崩れる階段を、必死に駆け下りる。",
    "背後で、塔の頂が崩れ落ちた。",
    "守護者たちの部屋を、次々に通り抜けていく。",
    "そのとき、五つの光が目の前に現れた。",
    "光は道を照らし、出口へと導いていく。",
    "「ありがとう、魔石の戦士よ」",
    "「お前のおかげで、我らは自由になれた」",
    "光に導かれ、ついに塔の外へ出た。",
    "振り返ると、塔は静かに崩れていった。",
    "黒い雲が晴れ、空に光が差し込む。",
    "長い夜が、ようやく明けようとしている。",
    "「行きなさい。あなたの帰りを待つ人のもとへ」",
    "光たちは、空へと昇っていった。",
    "……終わったんだな。",
    "朝日が、セルヴァーナの大地を照らしていく。",
    "戦士は、静かに武器を収めた。",
    "そして、ゆっくりと歩き出した。",
    // The narration on black: a line alone in the middle, or a pair, one under the other.
    "こうして、セルヴァーナに平和が戻った。",
    "解き放たれた守護者たちは、",
    "今もこの地を見守っている。",
    "人々は扉を開き、笑顔を取り戻した。",
    "崩れた塔の跡には、",
    "やがて小さな花が咲いた。",
    "魔石の戦士の名を、",
    "知る者は多くない。",
    "けれど人々は、語り継いでいく。",
    "長い夜を終わらせた、一人の戦士の物語を。",
    "闇が再び目覚める日が来ても、",
    "きっと誰かが武器を取るだろう。",
    "記憶の魔石が、その者を選ぶかぎり。",
    "そして物語は、",
    "新しい朝へと続いていく。",
    // The epilogue.
    "あれから、いくつかの季節が過ぎた。",
    "村には、にぎやかな声が戻っている。",
    "丘の上から、塔のあった場所が見える。",
    "今はもう、そこには何もない。",
    "ただ、風が優しく吹いているだけだ。",
    "「また、どこかで会えるといいな」",
    "……さあ、帰ろう。",
    "旅は終わった。けれど、道はまだ続いている。",
    "ありがとう。そして、さようなら。",
    "",
    // The guardians, in the order they are met.
    "一人目の守護者の部屋だ。強い気配を感じる。",
    "「我を闇から解き放てるか、試してやろう」",
    "二人目の守護者……空気が張り詰めている。",
    "「一人目を倒したか。だが我は甘くないぞ」",
    "三人目の守護者の部屋。床が熱を帯びている。",
    "「半分まで来たか。ここで終わらせてやる」",
    "四人目の守護者……残るは、あと一人。",
    "「仲間たちの仇、ここで討たせてもらう」",
    "最後の守護者だ。これまでで一番強い力を感じる。",
    "「我を倒せば、封印への道が開かれる」",
};

namespace {

enum LinePlace : uint8_t {
    kLineBottom,  // inside the lower letterbox bar
    kLineUpper,   // a third of the height
    kLineMiddle,  // mid-height
    kLineAbove,   // a little above the middle
    kLinePair,    // under the line before it, which stands above the middle
};

// The row (in thirtieths of the height) of each place; a pair's first line stands at kLineAbove.
constexpr int kPlaceRows[] = {28, 10, 15, 14, 16};

struct LineRange {
    int first;
    int last;
    LinePlace place;
};

constexpr LineRange kPlacedLines[] = {
    {13, 13, kLineUpper},    {15, 23, kLineUpper},    {26, 27, kLineUpper},
    {29, 30, kLineUpper},    {33, 35, kLineUpper},    {37, 39, kLineUpper},
    {42, 44, kLineUpper},    {47, 48, kLineUpper},    {54, 56, kLineUpper},
    {58, 59, kLineUpper},    {61, 63, kLineUpper},    {68, 69, kLineUpper},
    {71, 74, kLineUpper},    {153, 162, kLineUpper},  {128, 128, kLineMiddle},
    {131, 131, kLineMiddle}, {140, 140, kLineMiddle}, {129, 129, kLineAbove},
    {132, 132, kLineAbove},  {134, 134, kLineAbove},  {136, 136, kLineAbove},
    {138, 138, kLineAbove},  {141, 141, kLineAbove},  {130, 130, kLinePair},
    {133, 133, kLinePair},   {135, 135, kLinePair},   {137, 137, kLinePair},
    {139, 139, kLinePair},   {142, 142, kLinePair},
};

constexpr std::array<LinePlace, kEventLineCount> MakeLinePlaces() {
    std::array<LinePlace, kEventLineCount> places{};
    places.fill(kLineBottom);
    for (const LineRange& range : kPlacedLines) {
        for (int line = range.first; line <= range.last; ++line)
            places[line] = range.place;
    }
    return places;
}

constexpr std::array<LinePlace, kEventLineCount> kLinePlaces = MakeLinePlaces();

constexpr int kFirstGuardianLine = 153;
constexpr int kGuardianRooms[] = {8, 12, 36, 45, 47};

int MoveGuardianLine(int line) {
    if (line < kFirstGuardianLine) return line;
    for (int room : kGuardianRooms) {
        if (g_roomRecords[room].eventDone > 0) line += 2;
    }
    return line;
}

}  // namespace

void DrawEventLine(int line) {
    HDC dc = BeginTextPass(RGB(255, 255, 255), TA_CENTER);
    if (!dc) return;
    if (line >= 0 && line < kEventLineCount) line = MoveGuardianLine(line);
    // The scripts pass only numbers of the table, and a guardian pair only while its own room is
    // still to be played, so the moved number stays inside it; anything else is not drawn.
    if (line >= 0 && line < kEventLineCount) {
        const int x = g_screenWidth / 2;
        const LinePlace place = kLinePlaces[line];
        if (place == kLinePair) {
            DrawTextLine(dc, x, TextY(kPlaceRows[kLineAbove]), g_eventLines[line - 1],
                         kEventLineBytes);
        }
        DrawTextLine(dc, x, TextY(kPlaceRows[place]), g_eventLines[line], kEventLineBytes);
    }
    EndTextPass(dc);
}
