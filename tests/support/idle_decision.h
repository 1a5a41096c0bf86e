// An idle decision in words, for the tests' failure messages.
#pragma once

#include <string>

#include "host/idle_policy.h"

namespace idle_decision {

inline std::string Describe(const host::IdleDecision& d) {
  switch (d.action) {
    case host::IdleAction::kRun:
      return "run";
    case host::IdleAction::kWaitForInput:
      return "wait for input";
    case host::IdleAction::kWaitUntil:
      return "wait until " + std::to_string(d.untilNsOfDay);
  }
  return "?";
}

}  // namespace idle_decision
