#pragma once
// Writing freedesktop desktop entries, menu files and MIME packages safely: every argument of an Exec
// line is quoted, every value escaped, every file name derived from a text by one injective rule.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::desktop {

// One argument (UTF-8) quoted for an Exec line, ready to be written as the key's value: the
// argument in double quotes with " ` $ \ escaped, "%" doubled, then the value's own escaping of "\".
// None for an argument holding a control character.
std::optional<std::string> quoteExecArgument(std::string_view utf8);
// The Exec value for an argument vector, with an unquoted field code (e.g. "%f") appended when given.
// None when the vector is empty or an argument is refused.
std::optional<std::string> execValue(const std::vector<std::string>& argv, std::string_view fieldCode = {});
// A string value: "\" doubled; control characters become blanks.
std::string escapeValue(std::string_view utf8);
// Text for XML character data and attribute values.
std::string escapeXml(std::string_view utf8);
// A file-name part for a Windows-1252 text: case folded, letters a-z and digits kept, every other
// byte written as "_" and two hex digits, so different names never share a file; long names end
// in a hash.
std::string slug(std::string_view ansi);

} // namespace kit::desktop
