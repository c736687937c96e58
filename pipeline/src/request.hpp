#pragma once
#include <istream>
#include <string>

namespace pipeline {

// Reads the whole request from `in` and returns its `input` path, unchanged.
// Throws Failure when the request is no JSON object with a text `input`.
std::string read_request(std::istream& in);

// The same for a request already read.
std::string parse_request(const std::string& text);

}  // namespace pipeline
