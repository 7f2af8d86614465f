/*
 * Runs a background watcher that notes each new Retry dialog of this process in seen_ and, if
 * asked, presses Retry or Cancel by a posted message.
 */
#include "application/operator.h"

#include "application/win32/windows_of_process.h"

namespace dov::test {

Operator::Operator(Presses button)
    : watcher_([this, button](const std::stop_token& stop) {
          constexpr int kTextItem = 0xFFFF;
          for (HWND answered = nullptr; !stop.stop_requested(); Sleep(10)) {
              HWND box = FindDialogWith(IDRETRY);
              if (box == nullptr || box == answered)
                  continue;
              // Without this, the next poll, 10 ms later, would record the same open box again.
              answered = box;
              const std::lock_guard lock(mutex_);
              seen_.push_back(TextOf(box) + ": " + TextOf(GetDlgItem(box, kTextItem)));
              if (button != Presses::Nothing)
                  PostMessageA(box, WM_COMMAND, button == Presses::Retry ? IDRETRY : IDCANCEL, 0);
          }
      }) {}

} // namespace dov::test
