// One document of the older generation, fed, read and saved in the caller's thread.
#include "base/result_file.h"
#include "base/text.h"
#include "base/values.h"
#include "documents/document_end.h"
#include "documents/document_list.h"
#include "documents/documents_v2.h"
#include "runs/older_images.h"
#include "runs/older_run.h"

namespace dov::usb {
namespace {

constexpr uint32_t kSmallestCodelineRoom = 128;
constexpr DOV_RESULT kCodelineFileFailed = -102;

struct Acquisition {
    const char* frontFile;
    const char* rearFile;
    const char* codelineFile;
    char* codeline;
    uint32_t* size;
};

PublicCode TakeCodeline(DOV_DEVICE& device, DOV_DOC_RECORD& record, const Acquisition& files) {
    const PublicCode result = Dev_ReceiveCodelineV2(device, record.id, files.codeline, files.size);
    if (Doc_HasCodelineV2(result))
        Doc_KeepCodelineV2(device, record, {files.codeline, *files.size});
    return result;
}

PublicCode SaveFiles(DOV_DEVICE& device, uint8_t format, uint8_t id, const Acquisition& files) {
    if (files.codelineFile) {
        const std::string_view text(files.codeline, *files.size);
        if (Failed(WriteResultFile(files.codelineFile, BytesOf(text))))
            return kCodelineFileFailed;
    }
    if (!device.older.get().imageModeSet)
        return DOV_ERR_OK;
    if (files.frontFile)
        DOV_TRY(Doc_SingleSaveImageV2(device, format, DOV_SEL_FRONT, id, files.frontFile));
    if (files.rearFile)
        DOV_TRY(Doc_SingleSaveImageV2(device, format, DOV_SEL_REAR, id, files.rearFile));
    return DOV_ERR_OK;
}

PublicCode Acquire(DOV_DEVICE& device, DOV_DOC_RECORD& record, uint8_t format,
                   const Acquisition& files) {
    uint8_t id = 0;
    const PublicCode fed = Doc_FeedWhenReadyV2(device, id);
    record.id = id;
    if (Ext_QualityOn() && fed == DOV_ERR_DOUBLE_FEED)
        record.noteFault(FaultReason::Stopped);
    else if (Ext_QualityOn() && !IsOneOf(fed.value(), {DOV_ERR_OK, DOV_ERR_NO_DOCUMENT}))
        record.noteFault(FaultReason::Handling);
    DOV_TRY(fed);

    const PublicCode codeline = TakeCodeline(device, record, files);
    if (IsOneOf(codeline.value(), {DOV_ERR_CODELINE_TIMEOUT, DOV_ERR_COMM}))
        return codeline;
    DOV_TRY(SaveFiles(device, format, id, files));
    return codeline;
}

} // namespace

PublicCode Doc_SingleDocAcqV2(DOV_DEVICE& device, uint8_t format, const char* frontFile,
                              const char* rearFile, const char* codelineFile, char* codeline,
                              uint32_t* size) {
    if (device.older.get().workMode != 1)
        return DOV_ERR_NOT_READY;
    if (!device.imageLibraryPresent)
        return DOV_ERR_IMGLIB_MISSING;
    if (format < DOV_FMT_BMP || format > DOV_FMT_TIFF_G4)
        return BadArgument(1);
    if (!codeline)
        return BadArgument(5);
    if (!size || *size < kSmallestCodelineRoom)
        return BadArgument(6);
    if (!Documents().empty())
        return DOV_ERR_INTERNAL;

    const DocumentPtr record = Documents().add();
    const PublicCode result =
        Acquire(device, *record, format, {frontFile, rearFile, codelineFile, codeline, size});
    if (Ext_QualityOn() && result != DOV_ERR_NO_DOCUMENT) {
        // The document stays on the reader, and its record in the list.
        DOV_TRY(PublicCode(Doc_PollFaultState(device, *record)));
    }
    static_cast<void>(Dev_FreeDocumentV2(device, record->id));
    if (result != DOV_ERR_NO_DOCUMENT) {
        const DocumentFacts facts = record->facts.get();
        Ext_ReportDocumentDone(record->id, facts.codelineFlags, facts.faultReason);
        Ext_ReportBatchEnd(facts.codelineFlags, record->id);
    }
    DOV_TRY(PublicCode(Documents().free(record)));
    return result;
}

} // namespace dov::usb
