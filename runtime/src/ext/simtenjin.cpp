/*
 * Stands in for a native extension by checking and recording calls instead of carrying them out.
 * SimTenjin::call() picks a branch by function name, checks the arguments, updates the shared
 * Known flags and appends one line of text to the shared record. A wrong name or argument throws
 * before either is touched, so a rejected call leaves no trace. The free functions read or clear
 * those two statics, which outlive any SimTenjin object and so carry over between instances until
 * they are reset.
 */
#include "rt/simtenjin.h"

#include <memory>
#include <stdexcept>

#include "rt/extension.h"
#include "rt/platform.h"

namespace rt {
namespace simtenjin {

namespace {
std::vector<std::string>& record() {
    static std::vector<std::string> r;
    return r;
}
Known& state() {
    static Known k;
    return k;
}

class SimTenjin : public NativeExtension {
  public:
    ExtValue call(const std::string& name, const std::vector<ExtValue>& args) override {
        // Compares each argument's variant index with the expected one, so the std::get calls that
        // follow cannot throw. Messages count arguments from 1.
        auto want = [&](std::initializer_list<size_t> kinds) {
            if (args.size() != kinds.size()) throw std::invalid_argument(name + ": wrong number of arguments");
            size_t i = 0;
            for (size_t k : kinds) {
                if (args[i].index() != k) throw std::invalid_argument(name + ": argument " + std::to_string(i + 1));
                ++i;
            }
        };
        constexpr size_t TEXT = 4, INT = 2, NUM = 3;
        auto& k = state();
        std::string shown;
        if (name == "KBYTenjinInitialize") {
            want({TEXT});
            // Only the length goes into the record: "abcd" is logged as <4 characters>.
            shown = "<" + std::to_string(std::get<std::string>(args[0]).size()) + " characters>";
            k.initialized = true;
        } else if (name == "KBYTenjinSetAppStoreType") {
            want({TEXT});
            k.storeType = std::get<std::string>(args[0]);
        } else if (name == "KBYTenjinConnect") {
            want({});
            k.connected = true;
        } else if (name == "KBYTenjinTransaction") {
            want({TEXT, TEXT, INT, NUM});
        } else if (name == "KBYTenjinEventWithValue") {
            want({TEXT});
        } else if (name == "KBYTenjinEventWithNameAndValue") {
            want({TEXT, TEXT});
        } else if (name == "KBYTenjinRegisterAppForAdNetworkAttribution") {
            want({});
            k.registered = true;
        } else if (name == "KBYTenjinUpdateConversionValue") {
            want({INT});
            k.conversionValue = std::get<int>(args[0]);
        } else {
            throw std::invalid_argument("unknown function " + name);
        }
        // Branches that set their own text skip this; a call without arguments is recorded with
        // empty parentheses.
        if (shown.empty())
            for (size_t i = 0; i < args.size(); ++i) shown += (i ? ", " : "") + extDescribe(args[i]);
        record().push_back(name + "(" + shown + ")");
        return {};
    }
};
}  // namespace

const std::vector<std::string>& calls() { return record(); }
void clearCalls() { record().clear(); }
Known known() { return state(); }
void resetForTests() {
    record().clear();
    state() = Known{};
}

bool servesHere() {
    const auto& p = DeviceProfile::current();
    return p.platform == "ios" || p.platform == "android";
}

std::shared_ptr<NativeExtension> makeNative() { return std::make_shared<SimTenjin>(); }

}  // namespace simtenjin
}  // namespace rt
