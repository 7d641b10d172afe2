// Download threads: claim the next package, fetch it with resume, check its MD5 as the bytes
// arrive.
#include "client/updater/ResUpdateJob.h"

#include "client/updater/Md5.h"
#include "client/updater/UpdaterOutput.h"
#include "engine/platform/FileUtils.h"
#include "os/files/CaBundle.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using cocos2d::FileUtils;

namespace zant {

namespace {

const long kLowSpeedLimit = 1; // bytes per second ...
const long kLowSpeedTime = 30; // ... for this many seconds ends a stalled transfer
// libcurl hands over at most one TLS record (16 KB) at a time; the file takes it in larger writes.
const size_t kFileBufferSize = 1 << 20;

struct TransferContext {
    ResUpdateJob* job;
    int task;
    FILE* file;
    int64_t written;
    int64_t room; // bytes the list still allows after the resume offset
    bool oversize;
    Md5Context digest; // of the partial file's bytes, then of every byte written after them
};

// A body longer than the list declares is not the package: the transfer stops at the first block
// beyond it (libcurl then ends with a write error), so an endless body never fills the disk.
size_t writeBlock(char* data, size_t size, size_t count, void* userData) {
    auto* context = static_cast<TransferContext*>(userData);
    const size_t bytes = size * count;
    if (static_cast<int64_t>(bytes) > context->room - context->written) {
        context->oversize = true;
        return 0;
    }
    const size_t written = std::fwrite(data, 1, bytes, context->file);
    md5Update(&context->digest, data, written);
    context->written += static_cast<int64_t>(written);
    return written;
}

int onCurlProgress(void* data, curl_off_t, curl_off_t done, curl_off_t, curl_off_t) {
    auto* context = static_cast<TransferContext*>(data);
    return context->job->onTransferProgress(context->task, static_cast<int64_t>(done)) ? 1 : 0;
}

// An empty file is never a package, whatever digest the list gives it.
bool fileMatches(const std::string& path, const std::string& md5) {
    std::string hex;
    return FileUtils::getInstance()->getFileSize(path) > 0 && md5HexOfFile(path, true, hex) && hex == md5;
}

} // namespace

// A download thread's libcurl handle, kept from one package to the next so that its connection
// (HTTP/1.1 keep-alive, or HTTP/2 where the server offers it) and TLS session serve the next
// package too; and the buffer its package files are written through.
class DownloadConnection {
public:
    DownloadConnection() : _fileBuffer(kFileBufferSize) {}
    ~DownloadConnection() {
        if (_curl)
            curl_easy_cleanup(_curl);
    }
    DownloadConnection(const DownloadConnection&) = delete;
    DownloadConnection& operator=(const DownloadConnection&) = delete;

    // The handle with every option back at its default; null when none can be made.
    CURL* handle() {
        if (_curl)
            curl_easy_reset(_curl);
        else
            _curl = curl_easy_init();
        return _curl;
    }
    void bufferWrites(FILE* file) { std::setvbuf(file, _fileBuffer.data(), _IOFBF, _fileBuffer.size()); }

private:
    CURL* _curl = nullptr;
    std::vector<char> _fileBuffer;
};

void ResUpdateJob::downloadWorker() {
    const int count = static_cast<int>(_settings.tasks.size());
    DownloadConnection connection;
    for (;;) {
        int task;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_cancelled || _claimIndex >= count)
                break;
            task = _claimIndex++;
            _state[task] = kDownloading;
        }
        if (!downloadTask(task, connection))
            break;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _state[task] = kDownloaded;
        }
        _changed.notify_all();
        postProgress();
    }
    std::lock_guard<std::mutex> lock(_mutex);
    --_runningCount;
}

bool ResUpdateJob::onTransferProgress(int task, int64_t transferred) {
    bool cancelled;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _downloaded[task] = _resumeOffset[task] + transferred;
        cancelled = _cancelled;
    }
    postProgress();
    return cancelled;
}

// A file already in the downloads folder counts when it is not empty and its MD5 matches; it is
// then renamed to the package's name when it is a partial file.
bool ResUpdateJob::reuseCompleteFile(int task, const std::string& path, const char* traceFormat) {
    const ResTask& entry = _settings.tasks[task];
    const std::string finalPath = _settings.place.downloadsDir + entry.name;
    if (!fileMatches(path, entry.md5) || (path != finalPath && !FileUtils::getInstance()->renameFile(path, finalPath)))
        return false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _downloaded[task] = entry.size;
    }
    debugPrint("reuse '%s' (md5 ok, khoi tai lai)", entry.name.c_str());
    postTrace(formatText(traceFormat, entry.serial));
    return true;
}

bool ResUpdateJob::downloadTask(int task, DownloadConnection& connection) {
    FileUtils* files = FileUtils::getInstance();
    const ResTask& entry = _settings.tasks[task];
    const std::string path = _settings.place.downloadsDir + entry.name;
    const std::string partial = path + ".temp";

    if (files->isFileExist(path)) {
        if (reuseCompleteFile(task, path, "REUSE sn=%d (md5 ok)"))
            return true;
        files->removeFile(path);
    }
    int64_t offset = std::max<int64_t>(files->getFileSize(partial), 0);
    // A partial file that already has the whole size was left by a crash just before its rename;
    // asking the server for more would only get a 416. A longer one cannot be resumed.
    if (offset > 0 && offset >= entry.size) {
        if (offset == entry.size && reuseCompleteFile(task, partial, "REUSE sn=%d (.temp md5 ok)"))
            return true;
        files->removeFile(partial);
        offset = 0;
    }
    postTrace("GET sn=" + std::to_string(entry.serial) + " " + _settings.baseUrl + entry.name);
    return transfer(task, offset, connection);
}

bool ResUpdateJob::transfer(int task, int64_t offset, DownloadConnection& connection) {
    FileUtils* files = FileUtils::getInstance();
    const ResTask& entry = _settings.tasks[task];
    const std::string url = _settings.baseUrl + entry.name;
    const std::string path = _settings.place.downloadsDir + entry.name;
    const std::string partial = path + ".temp";
    TransferContext context{this, task, nullptr, 0, 0, false, {}};
    md5Init(&context.digest);
    // The digest goes on from the bytes already there; a partial file that cannot be read back
    // is started again.
    if (offset > 0 && !md5UpdateFromFile(&context.digest, partial, static_cast<uint64_t>(offset))) {
        files->removeFile(partial);
        offset = 0;
        md5Init(&context.digest);
    }
    context.room = entry.size - offset;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _resumeOffset[task] = offset;
        _downloaded[task] = offset;
    }
    FILE* file = std::fopen(partial.c_str(), offset == 0 ? "wb" : "ab");
    CURL* curl = file ? connection.handle() : nullptr;
    if (!curl) {
        if (file)
            std::fclose(file);
        fail(0, std::string());
        return false;
    }
    connection.bufferWrites(file);
    context.file = file;

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (!os::trustCaBundle(curl, url, _settings.caBundlePath, "updater")) {
        std::fclose(file);
        if (offset == 0)
            files->removeFile(partial);
        fail(1, formatText("%d,0", static_cast<int>(CURLE_SSL_CACERT_BADFILE)));
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBlock);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onCurlProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    if (_settings.connectTimeout != 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(_settings.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedLimit);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedTime);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // A redirect, also of a resumed request, never leaves TLS; nor does the URL name another scheme.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    if (offset > 0)
        curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const int64_t length = offset + context.written;
    const bool closed = std::fclose(file) == 0;

    // The next attempt starts from zero; after an oversized body nothing of it is kept.
    if (code == CURLE_RANGE_ERROR || status == 416 || length == 0 || context.oversize)
        files->removeFile(partial);
    if (context.oversize) {
        debugPrint("size err: '%s' is longer than %lld bytes", entry.name.c_str(), static_cast<long long>(entry.size));
        fail(2, std::string());
        return false;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return false;
    if (code != CURLE_OK || status < 200 || status > 299) {
        debugPrint("Download err EC:%d RC:%ld URL:%s", static_cast<int>(code), status, url.c_str());
        fail(1, formatText("%d,%ld", static_cast<int>(code), status));
        return false;
    }
    // A failed close lost buffered bytes: the partial file is not what was received.
    if (!closed || !files->renameFile(_settings.place.downloadsDir, entry.name + ".temp", entry.name)) {
        fail(0, std::string());
        return false;
    }
    if (md5FinalHex(&context.digest, true) != entry.md5) {
        files->removeFile(path);
        debugPrint("md5 err: '%s'", entry.name.c_str());
        fail(2, std::string());
        return false;
    }
    debugPrint("md5 ok '%s'", entry.name.c_str());
    postTrace(formatText("OK  sn=%d (tai xong+md5)", entry.serial));
    return true;
}

} // namespace zant
