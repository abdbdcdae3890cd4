/*
 * Gives the animation tests two shared things: a scoped collector of log messages and the JSON
 * text of one example controller. The collector subscribes to the log when constructed and
 * unsubscribes when destroyed, so a test owns it as a local or a fixture member and reads its two
 * lists afterwards. The controller text reaches AnimatorController either directly as a string or
 * through a file that a fixture writes. Its state names, thresholds and times are the numbers that
 * the tests' expectations are worked out from, so an edit here moves results there.
 */
#pragma once
// Shared by the animation tests: a log listener and the example controller asset.

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace folio::animtest {

// Collects warnings and errors while alive; keeps the console quiet.
class LogCapture {
public:
    LogCapture() {
        Log::SetConsoleEnabled(false);
        // The listener holds this object's address, so it must be gone before the object is.
        // Messages of other types are dropped, so a test that expects both lists to be empty is
        // not disturbed by plain log lines.
        m_id = Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(message);
            if (type == LogType::Error) errors.push_back(message);
        });
    }
    ~LogCapture() {
        // Unsubscribing comes first, while the two vectors that the listener writes to are still
        // alive; members are destroyed after this body.
        Log::Unsubscribe(m_id);
        Log::SetConsoleEnabled(true);
    }
    // A copy would share m_id and end the subscription twice, while the listener went on filling
    // the first object.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Messages are kept in the order they arrive, without the second string the log passes along.
    // Tests clear this list between cases to count afresh.
    std::vector<std::string> warnings;
    std::vector<std::string> errors;

private:
    int m_id = 0;
};

// A small figure controller. Every clip lasts 1 s, so with steps of 0.25 s normalized times
// move in exact quarters. "AnimTestRecorder" is a state callback registered by AnimatorTest.cpp.
inline const char* const k_ExampleController = R"json({
  "parameters": [
    {"name": "Speed", "type": "float"},
    {"name": "Jump", "type": "trigger"},
    {"name": "Hurt", "type": "trigger"},
    {"name": "Multiplier", "type": "float", "default": 1},
    {"name": "Grounded", "type": "bool", "default": true},
    {"name": "Gesture", "type": "int"}
  ],
  "clips": [
    {"name": "Idle", "frames": ["idle_0"], "frameRate": 1},
    {"name": "Run", "frameRate": 4, "frames": ["run_0", "run_1", "run_2", "run_3"],
     "events": [{"time": 0.5, "operation": "OnStep", "argument": 2.5}]},
    {"name": "Door", "frameRate": 4, "frames": ["door_0", "door_1", "door_2", "door_3"]},
    {"name": "Glow", "curves": [{"component": "AnimTestProbe", "field": "glow", "keys": [[0, 0], [1, 10]]}]}
  ],
  "layers": [{
    "name": "NoWeapon",
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "clip": "Idle", "behaviours": ["AnimTestRecorder"],
       "transitions": [
         {"to": "Run", "duration": 0.5,
          "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
         {"to": "Jump", "conditions": [{"parameter": "Jump", "mode": "If"}]}]},
      {"name": "Run", "clip": "Run", "behaviours": [{"type": "AnimTestRecorder", "tag": "legs"}],
       "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]},
      {"name": "Jump", "loop": false, "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
      {"name": "Spin", "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0.5,
                                        "conditions": [{"parameter": "Grounded", "mode": "IfNot"}]}]},
      {"name": "Hurt", "loop": false, "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 0.5}]},
      {"name": "Door", "clip": "Door", "loop": false, "speedParameter": "Multiplier",
       "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
      {"name": "Glow", "clip": "Glow"},
      {"name": "Move", "clip": "Idle", "behaviours": [{"type": "AnimTestRecorder", "tag": "move"}],
       "clipsByParameter": {"parameter": "Speed", "magnitude": true,
                            "thresholds": [{"above": 0.1, "clip": "Run"}, {"above": 5, "clip": "Door"}]}}
    ],
    "anyStateTransitions": [{"to": "Hurt", "conditions": [{"parameter": "Hurt", "mode": "If"}]}]
  }]
})json";

}  // namespace folio::animtest
