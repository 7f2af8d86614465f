// Whatever the reader sends, in place of any reply of a session: see reply_session.h.
#include "reply_session.h"
#include "support/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const dov::test::ScratchFolder scratch;
    dov::fuzz::Run(dov::fuzz::Parse({data, size}));
    return 0;
}
