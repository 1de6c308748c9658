#include "logical/Personel/PersonelFaceImExportManager.h"

#include "logical/Auxiliary/ZipFile.h"
#include "logical/AdvancedConfig/GantryConfigDocument.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/FaceTableSession.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/StoreTransaction.h"
#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/FileUtil.h"
#include "Keel/ImageUtil.h"
#include "Keel/Log.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "krt/krt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>
#include <vector>

namespace Doorward {

namespace {

std::string Tr(const char* text)
{
    return QCoreApplication::translate("QObject", text).toUtf8().toStdString();
}

bool EndsWithNoCase(const QString& text, const QString& tail)
{
    return text.endsWith(tail, Qt::CaseInsensitive);
}

std::string Local(const QString& text)
{
    return TesselGUIToolkit::ConvertFromUnicode(text);
}

// A person's name as a file name of one folder level: no separator, no "." or ".." and no
// character a file name cannot hold, so a name never leads out of the folder it is written in.
bool IsPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            return false;
    return true;
}

// The picture's file name for a person: the name, then "Name (2)", "Name (3)" ... for later
// namesakes, so every person's picture is in the archive.
std::string FreeFileName(const std::string& personName, const std::set<std::string>& taken)
{
    std::string name = personName + ".jpg";
    for (int n = 2; taken.count(name); ++n)
        name = personName + " (" + std::to_string(n) + ").jpg";
    return name;
}

// A new file beside path that no one else holds, created here so that it is this export's
// own; empty when none can be made.
QString ClaimPartFile(const QString& path)
{
    for (int n = 0; n < 1000; ++n) {
        const QString part = path + "." + QString::number(n) + ".part";
        QFile claim(part);
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return part;
        if (!QFileInfo::exists(part))
            return QString();
    }
    return QString();
}

} // namespace

CPersonelFaceImExportManager::CPersonelFaceImExportManager()
{
    const int rc = Gantry::Gantry_SetCheckFaceCallBack(&CPersonelFaceImExportManager::CheckFaceCallBack, this);
    if (rc != 0)
        KLOG_ERROR("ACC", "Gantry_SetCheckFaceCallBack  Call Back Error: error code %d", rc);
}

CPersonelFaceImExportManager::~CPersonelFaceImExportManager()
{
    Gantry::Gantry_SetCheckFaceCallBack(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_resultQueue.clear();
}

std::string CPersonelFaceImExportManager::GetFileErrorText(int code)
{
    static const char* const texts[] = {
        nullptr,
        "The compressed file exists.",
        "The directory does not exist.",
        "The compressed file is empty.",
        "No enough space for the HDD disk.",
        "Compressing failed.",
        "The compressed file no existed.",
        "Incorrect file format.",
        "Decompressing file failed.",
        "Face picture verification failed.",
        "The file list is empty.",
        "The Picture is bigger than is 200KB.",
        "Person not existed.",
    };
    if (code < 1 || code > 12)
        return std::string();
    return Tr(texts[code]);
}

std::string CPersonelFaceImExportManager::GetModelingResultText(int code)
{
    static const char* const texts[] = {
        "Invalid.",
        "Modeling  completed.",
        "Model failed.",
        "The communication with the face picture module failed.",
        "No face in the picture.",
        "The face is too close to the top picture border.",
        "The face is too close to the bottom picture border.",
        "The face is too close to the left picture border.",
        "The face is too close to the right picture border.",
        "The face picture is clockwise.",
        "The face picture is anticlockwise.",
        "The proportion of the pupillary distance is small.",
    };
    if (code < 0 || code > 11)
        return std::string();
    return Tr(texts[code]);
}

int CPersonelFaceImExportManager::CheckSinglePicture(const std::string& path)
{
    const QFileInfo file(TesselGUIToolkit::ConvertToUnicode(path));
    if (!file.isFile())
        return 6;
    if (Keel::ImageUtil::CheckImageFormat(path) != 1)
        return 7;
    if (!IsPictureSizeAllowed(file.size()))
        return 11;
    return 0;
}

bool CPersonelFaceImExportManager::IsFilePathValid(const std::string& path)
{
    if (path.size() < static_cast<size_t>(kMaxPathBytes))
        return true;
    KLOG_INFO("ACC", "The file path is too long. The file path is [%s].", path.c_str());
    return false;
}

void CPersonelFaceImExportManager::ResetState()
{
    m_nErrorCode = 0;
    m_bStop = false;
    m_bPictureValid = false;
    m_bSinglePicture = false;
    m_fileList.clear();
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_resultQueue.clear();
}

void CPersonelFaceImExportManager::GetImportFileList(QList<QFileInfo>& files) const
{
    files = m_fileList;
}

bool CPersonelFaceImExportManager::IsUploadPictureValid() const
{
    return m_bSinglePicture && m_bPictureValid;
}

void CPersonelFaceImExportManager::PostNotify(const IFaceImExportObserver::Param& param)
{
    PostNotification(param);
}

void CPersonelFaceImExportManager::PostError(int code)
{
    m_nErrorCode = code;
    IFaceImExportObserver::Param param;
    param.kind = 0;
    param.text = GetFileErrorText(code);
    PostNotify(param);
}

std::string CPersonelFaceImExportManager::NewTempFolder(const QString& base, bool withDot) const
{
    return Local(base + (withDot ? "." : "") + QString::number(static_cast<qlonglong>(clock())) + "/");
}

int CPersonelFaceImExportManager::BuildFaceCheckXml(std::string& xml, bool cancel) const
{
    TiXmlDocument doc;
    // The first line is written as an element named like a declaration, as the devices read it.
    doc.LinkEndChild(new TiXmlElement("?xml version=\"1.0\" encoding=\"UTF - 8\"?"));
    auto* table = new TiXmlElement("table");
    doc.LinkEndChild(table);
    TiXmlElement* head = AddTinyXmlChild(table, "head");
    TiXmlElement* params = AddTinyXmlChild(table, "params");
    TiXmlElement* data = AddTinyXmlChild(table, "data");
    if (!head || !params || !data)
        return 1;
    head->SetAttribute("version", "1.0");
    head->SetAttribute("charset", "utf - 8");
    params->SetAttribute("configCmd", cancel ? "9202" : "9201");
    int index = 1;
    for (const QFileInfo& file : m_fileList) {
        TiXmlElement* face = AddTinyXmlChild(data, "faceinfo");
        if (!face)
            return 1;
        face->SetAttribute("index", index++);
        face->SetAttribute("name", Local(file.absoluteFilePath()).c_str());
    }
    xml = PrintTinyXmlDoc(doc);
    return xml.empty() ? 1 : 0;
}

ZipExtractLimits CPersonelFaceImExportManager::ImportArchiveLimits()
{
    ZipExtractLimits limits;
    limits.maxEntries =
        static_cast<uint64_t>(std::max(1, Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelLimit()));
    limits.maxEntryBytes = static_cast<uint64_t>(kMaxPictureBytes) + 1;
    limits.maxBytes = limits.maxEntries * limits.maxEntryBytes;
    return limits;
}

bool CPersonelFaceImExportManager::StartImportFacePic(const std::string& path, const std::string& deviceId)
{
    ResetState();
    m_strDeviceId = deviceId;
    m_strPath = QString::fromUtf8(path.c_str(), static_cast<int>(path.size()));
    const QFileInfo target(m_strPath);
    if (m_strPath.isEmpty() || !target.exists()) {
        PostError(6);
        return false;
    }
    const bool archive = EndsWithNoCase(m_strPath, ".zip");
    if (!archive && !EndsWithNoCase(m_strPath, "jpg")) {
        PostError(2);
        return false;
    }
    if (archive && !target.isFile()) {
        PostError(2);
        return false;
    }
    std::string tempFolder;
    if (archive) {
        tempFolder = NewTempFolder(m_strPath, true);
        if (!IsFilePathValid(tempFolder)) {
            PostError(2);
            return false;
        }
        if (QFileInfo::exists(QString::fromStdString(tempFolder))) {
            tempFolder = NewTempFolder(m_strPath, true);
            if (!IsFilePathValid(tempFolder) || QFileInfo::exists(QString::fromStdString(tempFolder))) {
                // Never unpack into, or later delete, a folder this import did not make.
                PostError(2);
                return false;
            }
        }
        if (ExtractZipFile(Local(m_strPath), tempFolder, std::string(), ImportArchiveLimits()) != 1) {
            PostError(8);
            return false;
        }
        const QDir dir(QString::fromStdString(tempFolder));
        m_fileList = dir.entryInfoList(QStringList{"*.jpg", "*.JPG"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    } else {
        if (!target.isFile()) {
            PostError(2);
            return false;
        }
        m_bSinglePicture = true;
        m_fileList.append(target);
    }
    auto dropTemp = [&] {
        if (!m_bSinglePicture && !tempFolder.empty())
            Keel::FileUtil::DeleteDir(tempFolder);
    };
    if (m_fileList.isEmpty()) {
        dropTemp();
        PostError(10);
        return false;
    }
    IFaceImExportObserver::Param ready;
    ready.kind = 3;
    PostNotify(ready);

    std::string xml;
    if (BuildFaceCheckXml(xml, false) != 0) {
        dropTemp();
        PostError(m_nErrorCode);
        return false;
    }
    m_bStop = false;
    m_checked.assign(static_cast<size_t>(m_fileList.size()), false);
    // Results of an accepted request wait in the queue until the worker takes them.
    if (!m_strDeviceId.empty()) {
        if (!SendGantryConfig(m_strDeviceId, xml)) {
            // No picture was checked: the import has not happened.
            dropTemp();
            PostError(9);
            return false;
        }
    } else {
        for (int i = 1; i <= m_fileList.size(); ++i)
            OnFaceCheckResult(i, 1);
        OnFaceCheckResult(-1, 1);
    }
    std::thread worker(&CPersonelFaceImExportManager::ImportFacePicThread, this);
    worker.join();
    m_bStop = true;
    dropTemp();
    IFaceImExportObserver::Param done;
    done.kind = 2;
    PostNotify(done);
    return true;
}

void GANTRY_STDCALL CPersonelFaceImExportManager::CheckFaceCallBack(Gantry::struFaceCheckInfo* info, void* user)
{
    if (!user || !info)
        return;
    static_cast<CPersonelFaceImExportManager*>(user)->OnFaceCheckResult(info->iIndex, info->iResult);
}

void CPersonelFaceImExportManager::OnFaceCheckResult(int index, int result)
{
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_resultQueue.emplace_back(index, result);
    m_queueSignal.notify_one();
}

void CPersonelFaceImExportManager::ImportFacePicThread()
{
    auto quiet = std::chrono::steady_clock::now();
    while (!m_bStop) {
        std::list<std::pair<int, int>> taken;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3000);
            m_queueSignal.wait_until(lock, deadline, [this] { return !m_resultQueue.empty(); });
            taken.swap(m_resultQueue);
        }
        if (taken.empty()) {
            const auto silent = std::chrono::steady_clock::now() - quiet;
            if (silent < std::chrono::milliseconds(m_nSilenceLimitMs))
                continue;
            // The device stopped answering: every picture it left unchecked says so, then the
            // import ends as the end mark would end it.
            KLOG_INFO("ACC", "The face check of device [%s] gave no answer; the import ends.", m_strDeviceId.c_str());
            FlushBlock();
            ReportUnchecked();
            taken.emplace_back(-1, 1);
        }
        quiet = std::chrono::steady_clock::now();
        for (const auto& entry : taken) {
            if (entry.first == -1) {
                FlushBlock();
                IFaceImExportObserver::Param end;
                end.kind = 2;
                end.index = -1;
                PostNotify(end);
                return;
            }
            HandleResult(entry.first, entry.second);
        }
        // What arrived so far is stored and told before the worker waits again.
        FlushBlock();
    }
    FlushBlock();
}

IFaceImExportObserver::Param CPersonelFaceImExportManager::PictureNotice(int index) const
{
    const QFileInfo file = (index >= 1 && index <= m_fileList.size()) ? m_fileList.at(index - 1) : QFileInfo();
    IFaceImExportObserver::Param notice;
    notice.kind = 1;
    notice.index = index;
    notice.name = file.fileName().isEmpty() ? std::string() : file.baseName().toUtf8().toStdString();
    return notice;
}

void CPersonelFaceImExportManager::ReportUnchecked()
{
    for (size_t i = 0; i < m_checked.size(); ++i) {
        if (m_checked[i])
            continue;
        m_checked[i] = true;
        IFaceImExportObserver::Param notice = PictureNotice(static_cast<int>(i) + 1);
        notice.text = Tr("The face picture was not checked.");
        PostNotify(notice);
    }
}

void CPersonelFaceImExportManager::HandleResult(int index, int result)
{
    const QFileInfo file = (index >= 1 && index <= m_fileList.size()) ? m_fileList.at(index - 1) : QFileInfo();
    if (index >= 1 && static_cast<size_t>(index) <= m_checked.size())
        m_checked[static_cast<size_t>(index - 1)] = true;
    IFaceImExportObserver::Param notice = PictureNotice(index);
    if (result != 1) {
        notice.text = GetModelingResultText(result);
        Queue(notice);
        return;
    }
    if (file.fileName().isEmpty())
        return;
    const auto unreadable = [&] {
        notice.text = Tr("The face picture cannot be read.");
        Queue(notice);
    };
    if (!QFileInfo(file.absoluteFilePath()).isFile()) {
        unreadable();
        return;
    }
    const qint64 size = QFileInfo(file.absoluteFilePath()).size();
    if (!IsPictureSizeAllowed(size)) {
        notice.text = GetFileErrorText(11);
        Queue(notice);
        return;
    }
    if (m_bSinglePicture) {
        m_bPictureValid = true;
        return;
    }
    CRefPtr<CPersonel> person =
        Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByName(Local(file.completeBaseName()));
    if (!person) {
        notice.text = GetFileErrorText(12);
        Queue(notice);
        return;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    KRT_FILE handle = KRT_OpenFile(Local(file.absoluteFilePath()).c_str(), KRT_FILE_READ, 0x3000);
    if (!handle) {
        unreadable();
        return;
    }
    const bool read = bytes.empty() || KRT_ReadFile(handle, bytes.data(), static_cast<unsigned>(bytes.size())) == 0;
    KRT_CloseFile(handle);
    if (!read) {
        unreadable();
        return;
    }
    FaceTableRecord face;
    face.CollectionMode = 1;
    face.HolderID = person->GetPersonelID();
    face.SetFaceImage(bytes.data(), static_cast<int32_t>(bytes.size()));
    OpenBlock();
    // Every face tried counts towards the block, so a refusal that dooms the block's
    // transaction ends it on time instead of dooming every face after it.
    ++m_nBlockFaces;
    m_nBlockBytes += size;
    if (!person->StoreFaceInfo(face)) {
        // A refused store is that picture's failure, never "Import success".
        notice.text = Tr("Saving the face failed.");
        Queue(notice);
        FlushFullBlock();
        return;
    }
    if (!person->IsBindFace()) {
        std::vector<CRefPtr<CCard>> cards;
        Keel::CSingleton<CCardManager>::Instance()->GetCardsByHolderID(person->GetPersonelID(), cards);
        if (!cards.empty() && cards.front()->SetBindFace(true))
            person->SetBindFace(true);
    }
    notice.text = Tr("Import success");
    Queue(notice, person);
    FlushFullBlock();
}

void CPersonelFaceImExportManager::FlushFullBlock()
{
    if (m_nBlockFaces >= m_nFacesPerBlock || m_nBlockBytes >= kBlockBytes)
        FlushBlock();
}

void CPersonelFaceImExportManager::Queue(const IFaceImExportObserver::Param& param, CRefPtr<CPersonel> person)
{
    m_pending.push_back(PendingNotice{param, std::move(person)});
}

void CPersonelFaceImExportManager::OpenBlock()
{
    if (m_bBlockOpen)
        return;
    m_blockTx = std::make_unique<CStoreTransaction>();
    m_bBlockOpen = true;
    // With the store's commit mark, so a kill between the two commits is undone at the next start.
    m_bFaceBlock = FaceTableSession::BeginBlockWithStore();
    // Without the face files' block each save would commit on its own: the store's bracket is
    // doomed instead, so this block's faces fail together.
    if (!m_bFaceBlock)
        CAccessControllerDBConn::Instance()->Rollback();
}

void CPersonelFaceImExportManager::FlushBlock()
{
    bool kept = true;
    if (m_bBlockOpen) {
        CFaceDBManager* faces = Keel::CSingleton<CFaceDBManager>::Instance();
        // The face files first: when one fails they are all put back and the store's
        // transaction is rolled back with them; when the store's commit fails last, the face
        // files are put back after it.
        const bool facesKept = m_bFaceBlock && faces->CommitBlock();
        if (!facesKept)
            CAccessControllerDBConn::Instance()->Rollback();
        kept = m_blockTx->Commit() && facesKept;
        if (m_bFaceBlock)
            faces->EndBlock(kept);
        m_bFaceBlock = false;
        // Last, with no lock held: after a failure the stores read their tables again here.
        m_blockTx.reset();
        m_bBlockOpen = false;
        m_nBlockFaces = 0;
        m_nBlockBytes = 0;
        if (!kept)
            KLOG_ERROR("ACC", "A block of imported faces could not be saved; none of its faces was kept.");
    }
    std::vector<PendingNotice> pending;
    pending.swap(m_pending);
    for (PendingNotice& item : pending) {
        if (item.person) {
            if (kept)
                item.person->PostFaceChanged();
            else
                item.param.text = Tr("Saving the face failed.");
        }
        PostNotify(item.param);
    }
}

bool CPersonelFaceImExportManager::CancelDownload()
{
    if (m_strDeviceId.empty())
        return true;
    std::string xml;
    if (BuildFaceCheckXml(xml, true) != 0)
        return false;
    return SendGantryConfig(m_strDeviceId, xml);
}

bool CPersonelFaceImExportManager::StartExportFacePic(const std::string& zipPath)
{
    ResetState();
    m_strPath = QString::fromUtf8(zipPath.c_str(), static_cast<int>(zipPath.size()));
    if (m_strPath.isEmpty()) {
        m_nErrorCode = 2;
        return false;
    }
    // Only the archive itself is replaced, and only by a complete one: a file at the path as
    // given (before ".zip" is added) is the operator's and stays.
    if (!EndsWithNoCase(m_strPath, ".zip"))
        m_strPath += ".zip";
    const QFileInfo target(m_strPath);
    if (target.exists() && !target.isFile()) {
        m_nErrorCode = 1;
        return false;
    }
    std::string temp = NewTempFolder(m_strPath, true);
    if (!IsFilePathValid(temp)) {
        m_nErrorCode = 2;
        return false;
    }
    if (QFileInfo::exists(QString::fromStdString(temp)) || !QDir().mkpath(QString::fromStdString(temp))) {
        temp = NewTempFolder(m_strPath, false);
        if (!IsFilePathValid(temp) || QFileInfo::exists(QString::fromStdString(temp)) ||
            !QDir().mkpath(QString::fromStdString(temp))) {
            m_nErrorCode = 2;
            return false;
        }
    }
    // The pictures are copies of the operator's faces in a folder of their choosing: every road
    // out of the export takes them away again, the failed ones too.
    struct TempFolderRemover {
        const std::string& folder;
        ~TempFolderRemover() { Keel::FileUtil::DeleteDir(folder); }
    } removeTemp{temp};
    auto fail = [&](int code) {
        m_nErrorCode = code;
        return false;
    };
    CFaceDBManager* faces = Keel::CSingleton<CFaceDBManager>::Instance();
    std::vector<std::string> names;
    if (!faces->GetFaceDBNames(names) || names.empty())
        return fail(3);
    qint64 total = 0;
    for (const std::string& name : names) {
        int count = 0;
        if (faces->GetFaceCount(name, count))
            total += count;
    }
    if (total == 0)
        return fail(3);
    const QString tempPath = QString::fromStdString(temp);
    const qint64 free = m_freeSpace ? m_freeSpace(tempPath) : QStorageInfo(tempPath).bytesAvailable();
    if (free < 0 || free / 1024 < kExportKBPerFace * total)
        return fail(4);

    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    bool foundPicture = false;
    std::vector<std::string> files;
    std::set<std::string> taken;
    for (const std::string& name : names) {
        int count = 0;
        if (!faces->GetFaceCount(name, count))
            continue;
        faces->BeginTransaction(name);
        for (int position = 0; position < count; ++position) {
            FaceTableRecord face;
            if (!faces->QueryFaceAt(name, position, face))
                continue;
            if (face.HolderID.empty() || !face.FaceImage || face.ImageSize <= 0)
                continue;
            foundPicture = true;
            CRefPtr<CPersonel> person = persons->GetPersonelByID(face.HolderID);
            if (!person)
                continue;
            const std::string personName = person->GetPersonelName();
            if (!IsPlainFileName(personName))
                continue;
            const std::string fileName = FreeFileName(personName, taken);
            const std::string file = temp + fileName;
            KRT_FILE handle = KRT_OpenFile(file.c_str(), KRT_FILE_WRITE | KRT_FILE_CREATE, 0x2000);
            if (!handle)
                continue;
            const bool ok = KRT_WriteFile(handle, face.FaceImage, static_cast<unsigned>(face.ImageSize)) == 0;
            KRT_CloseFile(handle);
            if (ok) {
                files.push_back(file);
                taken.insert(fileName);
            }
        }
        faces->CommitTransaction(name);
    }
    if (!foundPicture)
        return fail(3);
    // The archive is written under a name of its own beside the target and takes the target's
    // place only when it is complete, so a failed export leaves an earlier archive as it was.
    const QString part = ClaimPartFile(m_strPath);
    if (part.isEmpty() || CompressFilesToZip(Local(part), files, -1, std::string()) != 1) {
        if (!part.isEmpty())
            QFile::remove(part);
        return fail(5);
    }
    if (std::rename(Local(part).c_str(), Local(m_strPath).c_str()) != 0) {
        QFile::remove(part);
        return fail(5);
    }
    return true;
}

} // namespace Doorward
