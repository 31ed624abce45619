// Compiles JSON view layouts into the framework's object stream: one output
// holds every resource of one layout file as [type 4][id 2][length 4][bytes].
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace ViewCompiler {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole output file for one layout file's JSON.
std::string CompileFile(const nlohmann::json& inLayouts);
// The object stream of one object tree ('objd' ... 'end.').
std::string CompileObjects(const nlohmann::json& inTop);

}  // namespace ViewCompiler
