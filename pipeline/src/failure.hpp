#pragma once
// Every failure of a run ends it with one report on standard error, which the
// host shows after "Pipeline abgebrochen: ". The report names the step of the
// program in which the failure arose, so that a user sees what went wrong and
// a developer sees where.
#include <stdexcept>
#include <string>

namespace pipeline {

class Failure : public std::runtime_error {
 public:
  Failure(std::string step, const std::string& message) : std::runtime_error(message), step_(std::move(step)) {}

  // One readable line per failure, as the host passes it on.
  std::string report() const { return "pipeline: " + step_ + ": " + what() + "\n"; }

 private:
  std::string step_;
};

// The CSV reader met bytes that are no UTF-8 in a file taken for UTF-8.
class NotUtf8Text : public Failure {
 public:
  using Failure::Failure;
};

// DuckDB ran out of memory. That is no fault of the file, so the steps that
// turn DuckDB's failures into read errors pass it on as it is.
class OutOfMemory : public Failure {
 public:
  using Failure::Failure;
};

}  // namespace pipeline
