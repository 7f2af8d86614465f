// A TWAIN source manager for Linux, just large enough to run an application against a source: one
// application, one open source, no selection dialog. Its sources are the *.ds files beside it. A
// source's messages wait until the application asks with MSG_PROCESSEVENT, unless the application
// has registered a callback with DAT_CALLBACK, which is then called from within the source's call.
// As real source managers do, it unloads a source at MSG_CLOSEDS, also when the source's code is
// still on the stack below the application's callback.
#include <twain.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/export.h"
#include "platform/module.h"

namespace dov::dsm {
namespace {

namespace fs = std::filesystem;

struct Source {
    fs::path file;
    TW_IDENTITY identity{};
};

platform::Module Load(const fs::path& file) {
    const platform::Module loaded = platform::Module::FindLoaded(file.filename());
    return loaded ? loaded : platform::Module::Load(file);
}

DSENTRYPROC EntryOf(const platform::Module& source) {
    return source.Symbol<DSENTRYPROC>("DS_Entry");
}

std::vector<Source> FindSources(TW_IDENTITY* application) {
    std::vector<Source> sources;
    std::error_code ignored;
    for (const auto& file :
         fs::directory_iterator(platform::OwnModulePath().parent_path(), ignored)) {
        if (file.path().extension() != ".ds")
            continue;
        Source source{file.path()};
        const platform::Module module = Load(source.file);
        const DSENTRYPROC entry = EntryOf(module);
        if (entry != nullptr && entry(application, DG_CONTROL, DAT_IDENTITY, MSG_GET,
                                      &source.identity) == TWRC_SUCCESS) {
            source.identity.Id = static_cast<TW_UINT32>(sources.size() + 1);
            sources.push_back(source);
        }
    }
    return sources;
}

class SourceManager {
public:
    TW_UINT16 Serve(TW_IDENTITY* origin, TW_UINT16 dat, TW_UINT16 msg, void* data) {
        if (origin == nullptr)
            return Fail(TWCC_BADVALUE);
        if (dat == DAT_PARENT && msg == MSG_OPENDSM)
            return Open(origin);
        if (dat == DAT_PARENT && msg == MSG_CLOSEDSM)
            return Close();
        if (data == nullptr)
            return Fail(TWCC_BADVALUE);
        if (dat == DAT_STATUS && msg == MSG_GET) {
            static_cast<TW_STATUS*>(data)->ConditionCode = std::exchange(condition_, TWCC_SUCCESS);
            return TWRC_SUCCESS;
        }
        if (dat != DAT_IDENTITY)
            return Fail(TWCC_BADPROTOCOL);
        if (!isOpen_)
            return Fail(TWCC_SEQERROR);

        auto& identity = *static_cast<TW_IDENTITY*>(data);
        switch (msg) {
        case MSG_GETDEFAULT:
        case MSG_GETFIRST:
            listed_ = 0;
            return sources_.empty() ? Fail(TWCC_NODS) : ListNext(identity);
        case MSG_GETNEXT: return ListNext(identity);
        case MSG_OPENDS: return OpenSource(origin, identity);
        case MSG_CLOSEDS: return CloseSource(origin, identity);
        default: return Fail(TWCC_BADPROTOCOL);
        }
    }

    // A call from the application to the source, or with DAT_NULL the other way.
    TW_UINT16 Relay(TW_IDENTITY* origin, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
        if (!source_)
            return Fail(TWCC_BADDEST);
        if (dat == DAT_CALLBACK)
            return Register(origin, msg, data);
        if (dat == DAT_NULL) {
            if (callback_ == nullptr) {
                messages_.push_back(msg);
                return TWRC_SUCCESS;
            }
            // It may close the source: touch nothing after it.
            callback_(origin, &application_, DG_CONTROL, DAT_NULL, msg, nullptr);
            return TWRC_SUCCESS;
        }
        if (dat == DAT_EVENT && data != nullptr && !messages_.empty()) {
            static_cast<TW_EVENT*>(data)->TWMessage = messages_.front();
            messages_.pop_front();
            return TWRC_DSEVENT;
        }
        return EntryOf(source_)(origin, dg, dat, msg, data);
    }

private:
    TW_UINT16 Register(TW_IDENTITY* application, TW_UINT16 msg, void* data) {
        if (msg != MSG_REGISTER_CALLBACK)
            return Fail(TWCC_BADPROTOCOL);
        if (data == nullptr || application->Id != application_.Id)
            return Fail(TWCC_BADVALUE);
        callback_ = reinterpret_cast<DSMENTRYPROC>(static_cast<TW_CALLBACK*>(data)->CallBackProc);
        return TWRC_SUCCESS;
    }

    TW_UINT16 Fail(TW_UINT16 condition) {
        condition_ = condition;
        return TWRC_FAILURE;
    }

    // The application cannot ask a source that it has not opened why it failed.
    TW_UINT16 FailAs(const platform::Module& source, TW_IDENTITY* application) {
        TW_STATUS status{};
        EntryOf(source)(application, DG_CONTROL, DAT_STATUS, MSG_GET, &status);
        return Fail(status.ConditionCode);
    }

    TW_UINT16 Open(TW_IDENTITY* application) {
        if (std::exchange(isOpen_, true))
            return Fail(TWCC_SEQERROR);
        application->Id = 1;
        sources_ = FindSources(application);
        return TWRC_SUCCESS;
    }

    TW_UINT16 Close() {
        if (!isOpen_ || source_)
            return Fail(TWCC_SEQERROR);
        isOpen_ = false;
        return TWRC_SUCCESS;
    }

    TW_UINT16 ListNext(TW_IDENTITY& identity) {
        if (listed_ >= sources_.size())
            return TWRC_ENDOFLIST;
        identity = sources_[listed_++].identity;
        return TWRC_SUCCESS;
    }

    // A source without a name is the default one.
    TW_UINT16 OpenSource(TW_IDENTITY* application, TW_IDENTITY& identity) {
        if (source_)
            return Fail(TWCC_MAXCONNECTIONS);
        const auto found = std::ranges::find_if(sources_, [&](const Source& source) {
            return identity.ProductName[0] == '\0' ||
                   std::strncmp(identity.ProductName, source.identity.ProductName,
                                sizeof(TW_STR32)) == 0;
        });
        const platform::Module source =
            found == sources_.end() ? platform::Module() : Load(found->file);
        if (!source)
            return Fail(TWCC_NODS);
        identity = found->identity;
        application_ = *application;
        if (EntryOf(source)(application, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &identity) !=
            TWRC_SUCCESS)
            return FailAs(source, application);
        source_ = source;
        return TWRC_SUCCESS;
    }

    TW_UINT16 CloseSource(TW_IDENTITY* application, TW_IDENTITY& identity) {
        if (!source_)
            return Fail(TWCC_SEQERROR);
        if (EntryOf(source_)(application, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &identity) !=
            TWRC_SUCCESS)
            return FailAs(source_, application);
        source_ = {};
        messages_.clear();
        callback_ = nullptr;
        return TWRC_SUCCESS;
    }

    bool isOpen_ = false;
    std::vector<Source> sources_;
    size_t listed_ = 0;
    platform::Module source_;
    std::deque<TW_UINT16> messages_;
    TW_UINT16 condition_ = TWCC_SUCCESS;
    TW_IDENTITY application_{};
    DSMENTRYPROC callback_ = nullptr;
};

SourceManager manager;

} // namespace
} // namespace dov::dsm

extern "C" DOV_MODULE_EXPORT TW_UINT16 DSM_Entry(TW_IDENTITY* origin, TW_IDENTITY* destination,
                                                 TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                                                 TW_MEMREF data) {
    using dov::dsm::manager;
    const bool opensOrCloses = dat == DAT_IDENTITY && (msg == MSG_OPENDS || msg == MSG_CLOSEDS);
    if (destination == nullptr || opensOrCloses)
        return manager.Serve(origin, dat, msg, data);
    return manager.Relay(origin, dg, dat, msg, data);
}
