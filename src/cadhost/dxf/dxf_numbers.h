#pragma once
// Numbers as DXF stores them: C locale, shortest text that reads back to the same double; angles in
// degrees in the file and radians in the drawing.
#include <optional>
#include <string>
#include <string_view>

namespace vever::cadhost {

// The shortest round-trip text of a finite value, written at `first` (room for 32 characters).
char* Write_Real(char* first, double value);
void Append_Real(double value, std::string& out);
// Appends an angle (radians) as degrees chosen so that Parse_Degrees gives the same radians back.
void Append_Degrees(double radians, std::string& out);

// Whole value (surrounding blanks allowed) as a finite number; nullopt otherwise.
std::optional<double> Parse_Real(std::string_view text);
std::optional<long long> Parse_Integer(std::string_view text);
// Degrees in the file to radians.
std::optional<double> Parse_Degrees(std::string_view text);

}  // namespace vever::cadhost
