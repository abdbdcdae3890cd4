/*
 * Plays a text script against the running engine, one command per line, and prints what the script
 * asks to see as one JSON object per line. RunFile reads the script and hands it to RunText, which
 * cuts comments, splits each line into words and passes them to Impl::Execute. Execute returns
 * false once the game has asked to quit, which ends the script with the game's exit code; a
 * LineError ends it with 2. The frame time and the log subscription live in Impl and carry over
 * from line to line. The commands go through Engine::Instance(), so an engine must exist before a
 * script runs.
 */
#include "app/ScenarioRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace folio {

namespace {
using json = nlohmann::json;

// Frames a `seconds` command may run while game time stands still before it gives up.
constexpr int k_MaxStalledFrames = 100000;

// Not derived from std::exception, so the catch blocks in the parsers below cannot swallow one. It
// holds only the text; RunText adds the script name and line number.
struct LineError {
    std::string message;
};

// Splits at white space but keeps a quoted argument as one word, quotes included, so that ParseArg
// and FindAny can still tell that it was quoted.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        if (w.front() == '"') {
            // A quoted argument may hold spaces.
            std::string rest;
            // Words are joined until one ends in a quote: "Big and Crate" become "Big Crate". Any
            // run of spaces between them shrinks to one. The size test keeps a lone quote mark
            // from counting as its own closing quote.
            while (w.size() < 2 || w.back() != '"') {
                if (!(in >> rest)) throw LineError{"unterminated quoted argument"};
                w += " " + rest;
            }
        }
        words.push_back(w);
    }
    return words;
}

// stof stops at the first character it cannot use, so `used` is compared with the length to refuse
// "1.5x". Infinity and NaN are refused too, and every failure ends in the same message.
float ParseFloat(const std::string& s, const char* what) {
    try {
        size_t used = 0;
        const float v = std::stof(s, &used);
        if (used != s.size() || !std::isfinite(v)) throw std::invalid_argument(s);
        return v;
    } catch (const std::exception&) {
        throw LineError{std::string("expected a number for ") + what + ", got '" + s + "'"};
    }
}

// Zero is accepted; "-1" is refused, and so is "12.5", where stol stops after two characters.
long ParseCount(const std::string& s, const char* what) {
    try {
        size_t used = 0;
        const long v = std::stol(s, &used);
        if (used != s.size() || v < 0) throw std::invalid_argument(s);
        return v;
    } catch (const std::exception&) {
        throw LineError{std::string("expected a whole number for ") + what + ", got '" + s + "'"};
    }
}

// The order of the tests decides the type: 5 is an int, 5.0 a float because stoi uses only its
// first character, and a quoted "5" stays text without its quotes. A word such as Page1_1 falls
// through to the end as a string.
OperationArg ParseArg(const std::string& s) {
    if (s == "true") return true;
    if (s == "false") return false;
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    try {
        size_t used = 0;
        const int i = std::stoi(s, &used);
        if (used == s.size()) return i;
        const float f = std::stof(s, &used);
        if (used == s.size()) return f;
    } catch (const std::exception&) {}
    return s;
}

// Any object by name or path, active or not: scenarios look at hidden objects too.
GameObject* FindAny(std::string nameOrPath) {
    // Names with spaces come quoted.
    if (nameOrPath.size() >= 2 && nameOrPath.front() == '"' && nameOrPath.back() == '"')
        nameOrPath = nameOrPath.substr(1, nameOrPath.size() - 2);
    // Without a slash the name may match at any depth. With one, the first part must name a root
    // object and the rest goes to Transform::Find: Level/Door/Lock looks for Door/Lock under the
    // root Level.
    const size_t slash = nameOrPath.find('/');
    GameObject* found = nullptr;
    Engine::Instance().scenes().ForEachScene([&](Scene& s) {
        s.ForEachObject([&](GameObject& go) {
            // The walk is not stopped after a match, so later objects return here and the first
            // match wins. If a root has the right name but no such child, `found` stays null and
            // the next root gets its turn.
            if (found || go.IsDestroyRequested()) return;
            if (slash == std::string::npos) {
                if (go.name() == nameOrPath) found = &go;
            } else if (!go.transform()->parent() && go.name() == nameOrPath.substr(0, slash)) {
                if (Transform* t = go.transform()->Find(nameOrPath.substr(slash + 1))) found = t->gameObject();
            }
        });
    });
    return found;
}

// Returns the first component whose type is, or derives from, the named one, so a base type's name
// works as well. It throws rather than return null, and callers use the result unchecked.
Component* FindComponent(GameObject& go, const std::string& typeName) {
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) throw LineError{"unknown component type '" + typeName + "'"};
    for (const auto& c : go.components())
        if (c->typeInfo() && c->typeInfo()->IsA(*type) && !c->IsDestroyRequested()) return c.get();
    throw LineError{"'" + go.name() + "' has no " + typeName};
}

json TransformField(const Transform& t, const std::string& field) {
    if (field == "position") return json(t.position());
    if (field == "localPosition") return json(t.localPosition());
    // Rotation is a single number, the z angle, unlike the vector fields around it.
    if (field == "rotation") return t.eulerAngles().z;
    if (field == "localScale") return json(t.localScale());
    if (field == "lossyScale") return json(t.lossyScale());
    throw LineError{"unknown transform field '" + field + "'"};
}

// Splits at the first dot: transform.position gives "transform" and "position". A word without a
// dot can only be active or activeSelf.
json ReadField(GameObject& go, const std::string& what) {
    const size_t dot = what.find('.');
    if (dot == std::string::npos) {
        if (what == "active") return go.activeInHierarchy();
        if (what == "activeSelf") return go.activeSelf();
        throw LineError{"expected Component.field, transform.FIELD or active, got '" + what + "'"};
    }
    const std::string type = what.substr(0, dot), field = what.substr(dot + 1);
    // "transform" and "enabled" are answered before the type registry is asked, so a registered
    // field named enabled would not be reached.
    if (type == "transform") return TransformField(*go.transform(), field);
    Component* c = FindComponent(go, type);
    if (field == "enabled") return c->enabled();
    json value;
    if (!TypeRegistry::GetField(*c, field, value)) throw LineError{type + " has no field '" + field + "'"};
    return value;
}

}  // namespace

// State of one runner. It holds references to both streams, so they must outlive the runner.
struct ScenarioRunner::Impl {
    std::ostream& out;
    std::ostream& err;
    float frameTime = 1.0f / 60.0f;
    // -1 means not subscribed.
    int logSubscription = -1;

    Impl(std::ostream& o, std::ostream& e) : out(o), err(e) {}
    // The log callback captures `this`, so it has to be removed before the object goes.
    ~Impl() { SetLogPrinting(false); }

    // Output lines keep their keys in the order written: frame and time first.
    using Line = nlohmann::ordered_json;
    Line Stamp() const { return {{"frame", Time::frameCount()}, {"time", Time::time()}}; }

    // A log line or a field may hold bytes that are not UTF-8: they are printed as U+FFFD rather
    // than ending the run.
    void Emit(const Line& j) { out << j.dump(-1, ' ', false, Line::error_handler_t::replace) << "\n" << std::flush; }

    // Both branches test the current state, so a second "log on" does not print lines twice and a
    // second "log off" does nothing.
    void SetLogPrinting(bool on) {
        if (on && logSubscription < 0) {
            logSubscription = Log::Subscribe([this](const std::string& msg, const std::string&, LogType type) {
                Emit({{"log", LogTypeName(type)}, {"text", msg}});
            });
        } else if (!on && logSubscription >= 0) {
            Log::Unsubscribe(logSubscription);
            logSubscription = -1;
        }
    }

    // False when the game asked to quit.
    bool RunFrames(long n) {
        for (long i = 0; i < n; ++i) {
            Engine::Instance().RunFrame(frameTime);
            // Tested after each frame, so the remaining frames are dropped as soon as the game
            // asks to quit. A count of 0 runs nothing and returns true.
            if (Application::IsQuitRequested()) return false;
        }
        return true;
    }

    // Waits for game time to pass rather than for a number of frames. Zero or negative seconds run
    // no frame at all.
    bool RunSeconds(float seconds) {
        const double end = Time::timeAsDouble() + seconds;
        int stalled = 0;
        // The margin keeps rounding in the summed time from costing an extra frame: when the
        // target is 1 and the clock reads 0.9999999, the loop stops.
        while (Time::timeAsDouble() < end - 1e-6) {
            const double before = Time::timeAsDouble();
            if (!RunFrames(1)) return false;
            // Any advance resets the count, so only an unbroken run of stalled frames leads to the
            // error.
            stalled = Time::timeAsDouble() > before ? 0 : stalled + 1;
            if (stalled > k_MaxStalledFrames) throw LineError{"game time does not advance (time scale 0?)"};
        }
        return true;
    }

    // `min` and `max` include the command word itself, so "frames N" is 2.
    static void Expect(const std::vector<std::string>& w, size_t min, size_t max, const char* usage) {
        if (w.size() < min || w.size() > max) throw LineError{std::string("usage: ") + usage};
    }

    // Returns false when the game asked to quit.
    bool Execute(const std::vector<std::string>& w) {
        const std::string& cmd = w[0];
        Input& input = Engine::Instance().input();
        if (cmd == "scene") {
            // The size is tested first, so w[1] is read only when it exists. Three words without
            // "add" fall to the usage error below, and in both valid forms the name is the last
            // word.
            const bool additive = w.size() == 3 && w[1] == "add";
            if (!additive) Expect(w, 2, 2, "scene NAME | scene add NAME");
            const std::string& name = w.back();
            const LoadSceneMode mode = additive ? LoadSceneMode::Additive : LoadSceneMode::Single;
            if (!Engine::Instance().scenes().LoadScene(name, mode))
                throw LineError{"scene '" + name + "' could not be loaded"};
            // One frame runs at once, so the next line of the script sees the scene after its
            // first frame.
            return RunFrames(1);
        }
        if (cmd == "spawn") {
            Expect(w, 2, 4, "spawn TEMPLATE [X Y]");
            // Expect lets 2 to 4 words through; 3 would be an X without a Y.
            if (w.size() == 3) throw LineError{"usage: spawn TEMPLATE [X Y]"};
            const Vector3 at = w.size() == 4 ? Vector3{ParseFloat(w[2], "x"), ParseFloat(w[3], "y"), 0} : Vector3{};
            const TemplateHandle source = Template::Load(w[1]);
            // No frame is run here, so the new object is first stepped by a later command that
            // runs frames.
            if (!source || !Instantiate(source, at)) throw LineError{"template '" + w[1] + "' could not be built"};
            return true;
        }
        if (cmd == "frametime") {
            Expect(w, 2, 2, "frametime SECONDS");
            frameTime = ParseFloat(w[1], "the frame time");
            if (frameTime <= 0) throw LineError{"the frame time must be positive"};
            return true;
        }
        if (cmd == "frames") {
            Expect(w, 2, 2, "frames N");
            return RunFrames(ParseCount(w[1], "the frame count"));
        }
        if (cmd == "seconds") {
            Expect(w, 2, 2, "seconds T");
            return RunSeconds(ParseFloat(w[1], "the seconds"));
        }
        if (cmd == "key") {
            Expect(w, 3, 3, "key down|up KEYCODE");
            if (w[1] != "down" && w[1] != "up") throw LineError{"usage: key down|up KEYCODE"};
            const KeyCode key = KeyCodeFromName(w[2]);
            if (key == KeyCode::None) throw LineError{"unknown key code '" + w[2] + "'"};
            // The key is only queued; it takes a later frames, seconds or scene line to run a
            // frame with it.
            input.QueueKey(key, w[1] == "down");
            return true;
        }
        if (cmd == "pad") return Pad(w, input);
        if (cmd == "touch") {
            Expect(w, 5, 5, "touch down|move|up ID X Y");
            const std::string& phase = w[1];
            if (phase != "down" && phase != "move" && phase != "up")
                throw LineError{"usage: touch down|move|up ID X Y"};
            const long id = ParseCount(w[2], "the finger id");
            const Vector2 at{ParseFloat(w[3], "x"), ParseFloat(w[4], "y")};
            // Switched on by the command itself, so touch scripts do not depend on the machine
            // having a touch screen.
            input.SetTouchSupported(true);
            // The phase was checked above, so the last choice can only be "up".
            input.QueueTouch(static_cast<int>(id),
                             phase == "down"   ? TouchPhase::Began
                             : phase == "move" ? TouchPhase::Moved
                                               : TouchPhase::Ended,
                             at);
            return true;
        }
        if (cmd == "mouse") {
            Expect(w, 3, 3, "mouse X Y");
            input.SetMouseWorld(Vector2{ParseFloat(w[1], "x"), ParseFloat(w[2], "y")});
            return true;
        }
        if (cmd == "dump") {
            Expect(w, 3, 3, "dump OBJECT FIELD | dump prefs KEY");
            Line line = Stamp();
            // The bare word prefs selects the preference store. An object of that name can still
            // be dumped by quoting it, since the quotes make the words differ and FindAny strips
            // them.
            if (w[1] == "prefs") {
                line["prefs"] = w[2];
                line["value"] = Line::parse(PlayerPrefs::DumpValue(w[2]));
            } else {
                GameObject* go = FindAny(w[1]);
                if (!go) throw LineError{"no object '" + w[1] + "'"};
                line["object"] = w[1];
                line["field"] = w[2];
                // ReadField returns the plain json type while Line is the ordered one, so the
                // value passes between them as text.
                line["value"] =
                    Line::parse(ReadField(*go, w[2]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            }
            Emit(line);
            return true;
        }
        if (cmd == "call") {
            Expect(w, 3, 4, "call OBJECT Component.Operation [ARG]");
            GameObject* go = FindAny(w[1]);
            if (!go) throw LineError{"no object '" + w[1] + "'"};
            const size_t dot = w[2].find('.');
            if (dot == std::string::npos) throw LineError{"expected Component.Operation, got '" + w[2] + "'"};
            Component* c = FindComponent(*go, w[2].substr(0, dot));
            // Without an argument the operation receives a default-constructed OperationArg.
            const OperationArg arg = w.size() == 4 ? ParseArg(w[3]) : OperationArg{};
            if (!TypeRegistry::Call(*c, w[2].substr(dot + 1), arg)) throw LineError{"call of " + w[2] + " failed"};
            return true;
        }
        if (cmd == "log") {
            Expect(w, 2, 2, "log on|off");
            if (w[1] != "on" && w[1] != "off") throw LineError{"usage: log on|off"};
            SetLogPrinting(w[1] == "on");
            return true;
        }
        throw LineError{"unknown command '" + cmd + "'"};
    }

    // Handles both forms of the pad command. A wrong word count or an unknown second word falls
    // through to the one usage error at the end.
    bool Pad(const std::vector<std::string>& w, Input& input) {
        if (w.size() == 4 && w[1] == "button" && (w[2] == "down" || w[2] == "up")) {
            const auto b = PadButtonFromName(w[3]);
            if (!b) throw LineError{"unknown controller button '" + w[3] + "'"};
            // Marks the controller as connected before the event is queued, so a script needs no
            // separate connect command.
            input.SetPadConnected(true);
            input.QueuePadButton(*b, w[2] == "down");
            return true;
        }
        if (w.size() == 4 && w[1] == "axis") {
            const auto a = PadAxisFromName(w[2]);
            if (!a) throw LineError{"unknown controller axis '" + w[2] + "'"};
            input.SetPadConnected(true);
            input.SetPadAxis(*a, ParseFloat(w[3], "the axis value"));
            return true;
        }
        throw LineError{"usage: pad button down|up NAME | pad axis NAME VALUE"};
    }
};

ScenarioRunner::ScenarioRunner(std::ostream& out, std::ostream& err) : m_impl(std::make_unique<Impl>(out, err)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ScenarioRunner::~ScenarioRunner() = default;

// An unreadable file gives 2, the same code as a bad line in the script. An empty file runs no
// commands.
int ScenarioRunner::RunFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        m_impl->err << path << ": cannot open the scenario file\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    return RunText(text.str(), path);
}

// Returns 2 for a script error, the game's exit code if it asked to quit, and 0 otherwise. The
// first bad line ends the run.
int ScenarioRunner::RunText(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number in a message matches the script.
        ++number;
        // The cut comes before the words are split, so a # starts a comment even within quotes.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        try {
            const auto words = Words(line);
            if (words.empty()) continue;
            // The mask keeps the low eight bits, the range of a process exit status on POSIX
            // systems: -1 becomes 255.
            if (!m_impl->Execute(words)) return Application::ExitCode() & 0xFF;
        } catch (const LineError& e) {
            m_impl->err << name << ":" << number << ": " << e.message << "\n";
            return 2;
        }
    }
    // Commands such as "call" return true without looking for a quit request, so one made after
    // the last frame is picked up here.
    return Application::IsQuitRequested() ? Application::ExitCode() & 0xFF : 0;
}

}  // namespace folio
