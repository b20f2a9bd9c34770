// The one failure of the shape writer: a drawing that the chosen form cannot
// carry. Nothing has been written to the output when it is raised.
#pragma once

#include <stdexcept>

namespace smith {

/// A conversion that cannot be written; what() names the operation and the problem.
class shape_script_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace smith
