// What the client's Description element holds, chosen by the package's mode.
#pragma once

#include <string>

// "Segm": the text between the address's second and third dots ("" with
// fewer than three); "IP": the address; any other mode is itself the text.
std::string MakeDescriptionText(const std::string& mode, const std::string& ip);
