#pragma once
// A scenario step that cannot be done as written (no such object, no camera, no label).

#include <stdexcept>

namespace engine {

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
