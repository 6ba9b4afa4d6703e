#pragma once
// Lines that are no internal command: Linux command lines for /bin/sh -c.
//
// A word that names a file or directory by its DOS path (C:\DOCS\A.TXT,
// ..\A.TXT, D:A.TXT) or, in an argument place, by its alias or another
// spelling than the host's (QUARTE~1.TXT, readme.txt for README.TXT) becomes
// that entry's host path, quoted for the shell.  Every other byte of the line
// stays as typed: quoted text, words with shell characters ($ ` * ? [ ' "),
// Linux paths holding "/", options, and a command word that is no DOS path.
#include <string>

namespace command {

// The line as /bin/sh is to get it (UTF-8 in, UTF-8 out).
std::string HostCommandLine(const std::string& line);
// The word quoted for /bin/sh.
std::string ShellQuoted(const std::string& word);
// True when the typed line's first word is a program the shell can run: a
// shell built-in or keyword, a program found on PATH, the DOS path of an
// executable file, or anything the shell itself is to judge (quotes,
// assignments, Linux paths, expansions).
bool CommandExists(const std::string& line);
// Runs the line with /bin/sh -c in the host directory of the current
// directory and waits for it.  Returns the message when it cannot start.
std::string RunHostLine(const std::string& hostLine);

}  // namespace command
