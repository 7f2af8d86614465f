// Message boxes and the calling thread's window messages.
#pragma once

#include <string>

namespace dov::platform {

enum class Buttons { Ok, RetryCancel };
enum class Answer { Ok, Retry, Cancel };

// A box with the warning icon. On Linux: a line on standard error, answered with Cancel.
Answer ShowWarning(const std::string& caption, const std::string& text, Buttons buttons,
                   void* ownerWindow = nullptr);

// Answers with Cancel each Retry-or-Cancel box that this library shows at the moment, on any
// thread.
void CancelRetryBoxes();

// Dispatches one pending message, if there is one, so that a waiting thread's window stays alive.
// A dialog, when given, is offered the message first.
void PumpOneMessage(void* dialog = nullptr);

} // namespace dov::platform
