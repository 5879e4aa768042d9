// The four lines a normal exit prints on the text screen.
#pragma once

void PrintExitLines();
