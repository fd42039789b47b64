#include "app/AppSetup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/ScriptDriver.h"

namespace zel {

namespace fs = std::filesystem;

std::string FindAssetDir() {
    if (const char* env = std::getenv("ZELLORA_ASSETS")) return env;
    if (fs::exists("assets/shapes/catalogue.json")) return "assets";
    return ZELLORA_ASSET_DIR;
}

DeploymentSettings LoadDeployment(const std::string& given, Log& log) {
    if (!given.empty()) return LoadDeploymentSettings(given, log);
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    for (const fs::path& p : {ec ? fs::path() : exe.parent_path() / "zellora.config.json", fs::path("zellora.config.json")})
        if (!p.empty() && fs::exists(p)) return LoadDeploymentSettings(p.string(), log);
    return DeploymentSettings{};
}

int RunScriptLines(std::istream& in, ScriptDriver& driver) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        try {
            driver.Run(line);
        } catch (const ScriptError& e) {
            std::cout.flush();
            std::fprintf(stderr, "zellora: script line %d: %s\n", number, e.message.c_str());
            return 2;
        }
    }
    std::cout.flush();
    return 0;
}

}  // namespace zel
