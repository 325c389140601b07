#pragma once
// Failure injection: a test names a stand-in call that must fail; the call asks ShouldFail.
#include <string_view>

namespace faults {

// The call `name` fails `count` times (-1: every time) after `skip` successful calls.
void FailCall(std::string_view name, int skip = 0, int count = -1);
void ClearAll();

// Asked by the stand-in at the start of every call that can fail; counts the call. `name` is a
// string literal: its address identifies the calling site.
bool ShouldFail(std::string_view name);

// How often `name` was asked since the last ClearAll (calls made, failed or not).
int CallCount(std::string_view name);

}  // namespace faults
