// Where the demo keeps its "Log.txt" and "History": a folder of its own under the user's state
// folder, so that trying the demo leaves nothing where it was started and never mixes with the
// files of a real run.
#pragma once

#include <filesystem>
#include <string>

// $XDG_STATE_HOME/tovisk/demo, else ~/.local/state/tovisk/demo; `stateHome` and `home` are the two
// variables' values (null when unset). A state folder that is not absolute is ignored, as the
// folders' convention asks; empty when there is no home either.
std::filesystem::path DemoFolderPath(const char* stateHome, const char* home);

// Makes the demo's folder (only its owner may enter what it creates) and makes it the current
// folder, where the log and the history are written. False with the reason when it cannot.
bool EnterDemoFolder(std::filesystem::path& folder, std::string& why);
