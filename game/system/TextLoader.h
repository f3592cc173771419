#pragma once
// Reader of one data file: starts an asynchronous read of the file in the install folder's textfile/ and
// keeps its text, with every line end made a CR and the ends trimmed.
#include <functional>
#include <memory>
#include <string>

namespace game {

class TextLoader {
  public:
    // Reads "textfile/" + fileName from the install folder.
    explicit TextLoader(std::string fileName);
    // Reads fileName from the given folder (tools and tests).
    TextLoader(std::string fileName, const std::string& folder);

    const std::string& fileName() const { return fileName_; }
    // "" until the file has arrived, then the normalised text.
    std::string getText() const;
    // Empties the text; loadFlg stays 1.
    void clearText();
    int loadFlg() const { return state_->loadFlg; }
    const std::string& loadText() const { return state_->loadText; }

    // The read has completed, successfully or not.
    bool isDone() const { return state_->done; }
    // The file arrived and holds text.
    bool isLoaded() const { return state_->done && state_->error.empty(); }
    // Why the file cannot be used ("" while none): missing or unreadable, or empty.
    const std::string& error() const { return state_->error; }
    // What is wrong with a file that arrived ("" while nothing is): "empty", "cut short" (no line end at its
    // end, or a character cut off there) or "undecodable" (not UTF-8). Only "empty" makes it unusable.
    const std::string& damage() const { return state_->damage; }
    // Called once when the read completes (at once when it already has).
    void onDone(std::function<void()> fn);

    // The completion step: CR LF and then LF become CR, then spaces, LF and CR at both ends go.
    static std::string normalise(const std::string& text);

  private:
    struct State {
        std::string name;
        std::string path;
        std::string loadText;
        int loadFlg = 0;
        bool done = false;
        std::string error;
        std::string damage;
        std::function<void()> onDone;
    };
    void start();
    static void complete(State& st, bool ok, std::string text);

    std::string fileName_;
    std::shared_ptr<State> state_;
};

}  // namespace game
