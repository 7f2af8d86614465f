#include "runs/single_acquisition_v2.h"

#include "base/byte_buffer.h"
#include "base/image_library.h"
#include "base/result_file.h"
#include "base/text.h"
#include "base/values.h"
#include "documents/document_end.h"
#include "documents/document_list.h"
#include "documents/documents_v2.h"

namespace dov::usb {
namespace {

constexpr size_t kImageBuffer = 4 << 20;
constexpr uint32_t kSmallestCodelineRoom = 128;
constexpr auto kNotReadyLimit = 10s;

PublicCode WriteFiles(DOV_DEVICE& device, uint8_t format, uint8_t id, const char* frontFile,
                      const char* rearFile, const char* codelineFile, std::string_view text) {
    if (codelineFile && Failed(WriteResultFile(codelineFile, BytesOf(text))))
        return kCodelineFileFailed;
    if (!device.older.get().imageModeSet)
        return DOV_ERR_OK;
    if (frontFile)
        DOV_TRY(Doc_SingleSaveImageV2(device, format, DOV_SEL_FRONT, id, frontFile));
    if (rearFile)
        DOV_TRY(Doc_SingleSaveImageV2(device, format, DOV_SEL_REAR, id, rearFile));
    return DOV_ERR_OK;
}

PublicCode Acquire(DOV_DEVICE& device, DOV_DOC_RECORD& record, uint8_t format,
                   const char* frontFile, const char* rearFile, const char* codelineFile,
                   char* codeline, uint32_t& size, uint8_t* id) {
    // A call that reads no codeline leaves no earlier text to pass for this document's.
    const uint32_t room = size;
    *codeline = '\0';
    size = 0;
    uint8_t fed = 0;
    const PublicCode feeding = Doc_FeedWhenReadyV2(device, fed);
    record.id = fed;
    StoreIfWanted(id, fed);
    Doc_NoteFeedFaultV2(record, feeding);
    if (feeding == DOV_ERR_NO_DOCUMENT)
        record.noteNoDocument();
    // A double feed that the reader flags and lets pass leaves a document that was read: it is
    // handled as any other, and the result says what the reader saw.
    const bool flagged = feeding == DOV_ERR_DOC_DONE;
    if (!flagged)
        DOV_TRY(feeding);

    size = room;
    const PublicCode read = Dev_ReceiveCodelineV2(device, fed, codeline, &size);
    const std::string_view text(codeline, size);
    if (Doc_HoldsCodelineV2(read))
        Doc_KeepCodelineV2(device, record, text);
    if (IsOneOf(read.value(), {DOV_ERR_CODELINE_TIMEOUT, DOV_ERR_COMM}))
        return read;
    DOV_TRY(WriteFiles(device, format, fed, frontFile, rearFile, codelineFile, text));
    return flagged ? feeding : read;
}

} // namespace

PublicCode Doc_FeedWhenReadyV2(DOV_DEVICE& device, uint8_t& id) {
    return PollForCode({50ms, kNotReadyLimit, DOV_ERR_NOT_READY}, [&]() -> CodePollResult {
        const PublicCode fed = Doc_WaitFeedV2(device, id);
        return fed != DOV_ERR_NOT_READY ? CodePollResult(fed) : std::nullopt;
    });
}

PublicCode Dev_AcquireSingleV2(DOV_DEVICE& device, uint8_t format, const char* frontFile,
                               const char* rearFile, const char* codelineFile, char* codeline,
                               uint32_t* size) {
    if (device.older.get().workMode != 1)
        return DOV_ERR_NOT_READY;
    if (!Ext_ImageLib())
        return DOV_ERR_IMGLIB_MISSING;
    if (format < DOV_FMT_BMP || format > DOV_FMT_TIFF_G4)
        return BadArgument(1);
    if (!codeline)
        return BadArgument(5);
    if (!size || *size < kSmallestCodelineRoom)
        return BadArgument(6);
    return Doc_SingleAcqV2(device, format, frontFile, rearFile, codelineFile, codeline, *size,
                           nullptr);
}

PublicCode Doc_SingleAcqV2(DOV_DEVICE& device, uint8_t format, const char* frontFile,
                           const char* rearFile, const char* codelineFile, char* codeline,
                           uint32_t& size, uint8_t* id) {
    if (!Documents().empty())
        return DOV_ERR_INTERNAL;
    const DocumentPtr record = Documents().add();
    PublicCode result =
        Acquire(device, *record, format, frontFile, rearFile, codelineFile, codeline, size, id);

    if (result != DOV_ERR_NO_DOCUMENT)
        DOV_TRY(Doc_PollFaultState(device, *record));
    if (record->id != 0)
        static_cast<void>(Dev_FreeDocumentV2(device, record->id));
    const DOV_STATUS freed =
        result != DOV_ERR_NO_DOCUMENT ? Doc_FreeRecord(device, record) : Documents().free(record);
    return Failed(freed) ? PublicCode(freed) : result;
}

PublicCode Doc_SingleSaveImageV2(DOV_DEVICE& device, uint8_t format, uint8_t selector, uint8_t id,
                                 const char* file) {
    ByteBuffer image;
    if (!image.allocate(kImageBuffer))
        return DOV_ERR_OUT_OF_MEMORY;
    uint32_t size = kImageBuffer;
    DOV_TRY(Doc_ReceiveImageV2(device, selector, id, image.bytes().data(), &size));
    return Ext_ConvertImage(kDeviceHandle, image.bytes().data(), format, nullptr, file, 0);
}

} // namespace dov::usb
