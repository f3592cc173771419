/*
 * Creating a backend throws std::runtime_error, whatever options are passed in.
 */
#include <stdexcept>

#include "rt/render.h"

namespace rt {

std::unique_ptr<Backend> Backend::create(const Options&) { throw std::runtime_error("backend: not available yet"); }

}  // namespace rt
