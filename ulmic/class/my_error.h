#pragma once
// The class library's exception: the program, source file and line, local time and reason.
#include <exception>
#include <string>

// The reason the library gives for its own internal failures.
inline constexpr const char kReportToAuthor[] = "エラーを詳細を添えて製作者へご一報を・・・";

class my_error : public std::exception {
public:
    // Never throws: a failure while building the text is shown in a box and leaves it empty.
    my_error(const std::string& error, const std::string& file, int line);
    my_error(const my_error& other) = default;
    ~my_error() override;

    // "module : ", "file : ", "line : ", "time : " and "error : " lines, each ended by "\n".
    const char* what() const noexcept override;

private:
    std::string message;
};
