// The program's one built-in value sequence: the sixteen tile labels, then the emblem's 256
// colours, read front to back.
#pragma once

#include <cstdint>
#include <string>

// Back to the first value; the program does this once, as it starts.
void RestoreData();
// The next value, a text; reading past the labels is a fault in the program.
std::string ReadDataText();
// The next value, a number; reading one before the labels are read is a fault in the program.
int16_t ReadDataNumber();
