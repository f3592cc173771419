#pragma once
// The story popup class the café scene places as pop_conversation and opens its chapters in.
#include "pop/ConversationPop.h"

namespace game {
using StoryPop = ConversationPop;
}
