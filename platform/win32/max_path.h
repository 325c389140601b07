#pragma once
// The classic length limit of a path buffer, terminating NUL included.
constexpr unsigned MAX_PATH = 260;
