#pragma once
// The console a command-line run writes to.

namespace pelko {

// A Windows GUI program starts without a console: unless its output goes to a file
// or a pipe already, stdout and stderr are tied to the console it was typed in.
// Elsewhere the output is where the shell put it, and nothing is done.
void useParentConsole();

} // namespace pelko
