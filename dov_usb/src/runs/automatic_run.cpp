/*
 * Sets up runs that feed documents and save their images, leaving the feeding itself to
 * FeedingLoop. Both entry points check their arguments, build a RunState with the image kinds and
 * format, and hand it to the loop; what the loop leaves in that state is reported once run()
 * returns. The batch call builds its names from the device's stored folder, while the single call
 * takes three complete names.
 */
#include "runs/automatic_run.h"

#include "base/text.h"
#include "base/values.h"
#include "device/image_register.h"
#include "platform/paths.h"
#include "runs/feeding_loop.h"

namespace dov::usb {
namespace {

constexpr size_t kMaxFolder = 259; // with its separator
constexpr Milliseconds kSingleWaitLimit = 8s;

// Without the image library the requested format gives way to raw files. The caller keeps a share
// of the state, so it can still be read after the loop is done.
std::shared_ptr<RunState> NewRun(const DOV_DEVICE& device, uint32_t options, SaveFormat format) {
    auto state = std::make_shared<RunState>();
    state->kinds = KindsOfOptions(device.config, options);
    state->format = device.imageLibraryPresent ? format : SaveFormat::Raw;
    return state;
}

// Both sides, and their ultraviolet images where the reader is taking them.
DOV_STATUS EveryImage(DOV_DEVICE& device, uint32_t& options) {
    const auto takesUv = [](UnitKind unit) {
        return IsOneOf(unit, {UnitKind::UvPair, UnitKind::Ultraviolet});
    };
    const auto special = [&](UnitKind unit) { return takesUv(unit) || unit == UnitKind::Infrared; };
    const DOV_MACHINE_CONFIG& config = device.config;

    options = DOV_SEL_FRONT | DOV_SEL_REAR;
    // With no special unit on either side the image register need not be read. An infrared unit
    // does lead to the read but adds no selection of its own.
    if (!special(config.frontUnit) && !special(config.rearUnit))
        return DOV_ST_OK;
    ImageBlock image;
    DOV_TRY(Reg_ReadImageV3(device, image));
    // A unit that can take ultraviolet is not enough: the reader's present mode must be an
    // ultraviolet one too, or only front and rear are selected.
    if (IsOneOf(image.mode, {ImageMode::UvGrey, ImageMode::UvColour})) {
        options |= takesUv(config.frontUnit) ? DOV_SEL_UV_PAIR_FRONT : 0;
        options |= takesUv(config.rearUnit) ? DOV_SEL_UV_PAIR_REAR : 0;
    }
    return DOV_ST_OK;
}

} // namespace

PublicCode Doc_SetImgPath(DOV_DEVICE& device, const char* folder) {
    if (!folder)
        return BadArgument(0);
    std::string text = folder;
    // An empty folder stays empty, without a separator that would make it the root. The separator
    // is added before the length check, so 259 characters without one are too long.
    if (!text.empty() && text.back() != platform::kSeparator)
        text += platform::kSeparator;
    if (text.size() > kMaxFolder)
        return DOV_ST_TOO_LONG;
    device.imageFolder.set(std::move(text));
    return DOV_ST_OK;
}

std::optional<std::string> Doc_RunPrefix(const DOV_DEVICE& device, const char* prefix) {
    if (!prefix)
        return std::nullopt;
    // Plain joining is enough because Doc_SetImgPath stores a folder with its separator.
    std::string text = device.imageFolder.get() + prefix;
    if (text.size() > kMaxFileName)
        return std::nullopt;
    return text;
}

PublicCode Doc_AutoDocHandleV3(DOV_DEVICE& device, uint32_t count, uint32_t options, uint8_t format,
                               const char* prefix, uint32_t first, uint32_t* handled) {
    // A missing prefix and a path that is too long both come back empty and are reported as the
    // same bad argument. All checks come before the loop is built, so a bad call feeds nothing.
    const std::optional<std::string> base = Doc_RunPrefix(device, prefix);
    const std::optional<SaveFormat> saveFormat = Dev_MapFileFormat(format);
    if (options == 0)
        return BadArgument(2);
    if (!base)
        return BadArgument(4);
    if (!saveFormat)
        return BadArgument(3);
    if (!handled)
        return BadArgument(6);

    const std::shared_ptr<RunState> state = NewRun(device, options, *saveFormat);
    FeedingLoop loop(device, {.count = count, .bases = {*base, *base, *base}, .firstNumber = first},
                     state);
    const DOV_STATUS status = loop.run();

    // One less than the truth: callers allow for it.
    *handled = loop.started() > 0 ? loop.started() - 1 : 0;
    // Reached after a failed run as well. A run without failure answers DOV_ERR_AUTO_DONE, not
    // DOV_ERR_OK.
    Ext_ReportBatchEnd(state->lastCodelineFlags, loop.lastId());
    return Failed(status) ? PublicCode(status) : DOV_ERR_AUTO_DONE;
}

PublicCode Doc_SingleDocAcqV3(DOV_DEVICE& device, uint8_t format, const char* frontFile,
                              const char* rearFile, const char* codelineFile, char* codeline,
                              uint32_t* size) {
    const std::optional<SaveFormat> saveFormat = Dev_MapFileFormat(format);
    if (!saveFormat)
        return BadArgument(3); // the code that DOV_AutoDocHandle gives for its format
    DOV_TRY(RequirePointers(2, frontFile, rearFile, codelineFile));

    // Without a codeline the buffer is emptied, also when the call fails before it feeds, or the
    // earlier text would pass for this cheque's.
    const std::optional<uint32_t> room =
        codeline && size ? std::optional<uint32_t>(*size) : std::nullopt;
    // Writes to *size, which is why the buffer's capacity was copied into `room` beforehand; a
    // second call reading *size would take the first one's result for the capacity. Does nothing
    // when the caller gave no buffer or no size.
    const auto give = [&](const std::string& text) {
        if (room)
            *size = static_cast<uint32_t>(CopyText(text, codeline, *room));
    };
    give("");

    uint32_t options = 0;
    DOV_TRY(EveryImage(device, options));
    const std::shared_ptr<RunState> state = NewRun(device, options, *saveFormat);
    // Set before the loop runs, since the state is shared with it from then on.
    state->codelineRoom = room;

    const RunRequest request{.count = 1,
                             .bases = {frontFile, rearFile, codelineFile, Naming::Complete},
                             .waitLimit = kSingleWaitLimit};
    const DOV_STATUS status = FeedingLoop(device, request, state).run();
    // Given whatever the status is, so a codeline that was read before a later failure still
    // reaches the caller.
    give(state->codelineForCaller.get().value_or(""));
    return status;
}

} // namespace dov::usb
