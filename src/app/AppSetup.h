// Start-up pieces the headless mode and the window share: where the assets are, which
// deployment settings apply, and how a script's lines are read.
#pragma once

#include <istream>
#include <string>

#include "game/config/DeploymentSettings.h"

namespace zel {

class Log;
class ScriptDriver;

// ZELLORA_ASSETS, else ./assets when it holds the game's data, else the source tree's.
std::string FindAssetDir();
// The file given, else zellora.config.json beside the program or in the working folder,
// else the built-in defaults.
DeploymentSettings LoadDeployment(const std::string& given, Log& log);
// Feeds every line to the driver, skipping comments and blank lines. Answers 0, or 2
// after printing the line number and the reason of the first line that can't be run.
int RunScriptLines(std::istream& in, ScriptDriver& driver);

}  // namespace zel
