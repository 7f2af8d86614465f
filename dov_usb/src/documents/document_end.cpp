#include "documents/document_end.h"

#include "documents/document_list.h"

namespace dov::usb {
namespace {

DOV_STATUS FreeAndReport(DOV_DEVICE& device, const DocumentPtr& record) {
    DOV_TRY(Documents().free(record));
    DOV_TRY(Doc_PollFaultState(device, *record));
    Doc_ReportDone(*record);
    return DOV_ST_OK;
}

void ReportBatchEnd(const DOV_DOC_RECORD& last) {
    Ext_ReportBatchEnd(last.facts.get().codelineFlags, last.id);
}

} // namespace

DOV_STATUS Doc_PollFaultState(DOV_DEVICE& device, DOV_DOC_RECORD& record) {
    if (!Ext_QualityOn() || record.id == 0 || record.facts.get().faultReason != FaultReason::None)
        return DOV_ST_OK;

    DocumentBlock block;
    DOV_TRY(Reg_Read(device, block, record.id));
    if (block.state == DocState::Fault) {
        ReaderStatus status;
        DOV_TRY(Reg_Read(device, status));
        record.noteFault(status.jammed() ? FaultReason::Handling : FaultReason::Unexplained);
    }
    return DOV_ST_OK;
}

void Doc_ReportDone(const DOV_DOC_RECORD& record) {
    const DocumentFacts document = record.facts.get();
    if (!document.noDocument)
        Ext_ReportDocumentDone(record.id, document.codelineFlags, document.faultReason);
}

DOV_STATUS Doc_DiscardUnfed(const DocumentPtr& record) {
    if (!record->facts.get().noDocument) {
        Doc_ReportDone(*record);
        ReportBatchEnd(*record);
    }
    return Documents().free(record);
}

DOV_STATUS Doc_FreeRecord(DOV_DEVICE& device, const DocumentPtr& record) {
    DOV_TRY(FreeAndReport(device, record));
    ReportBatchEnd(*record);
    return DOV_ST_OK;
}

DOV_STATUS Doc_FreeAllRecords(DOV_DEVICE& device) {
    DocumentPtr last;
    while (const DocumentPtr record = Documents().newest()) {
        DOV_TRY(FreeAndReport(device, record));
        last = record;
    }
    if (last && last->id != 0)
        ReportBatchEnd(*last);
    return DOV_ST_OK;
}

} // namespace dov::usb
