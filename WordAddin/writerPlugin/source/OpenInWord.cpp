// Opening a downloaded document: the service's HTML goes through a temporary file into Word,
// is copied into a fresh document and saved, with the account password, as the local copy of
// the online document; the map file records it.
#include "WordAddin/writerPlugin/source/DownloadedPage.h"
#include "WordAddin/writerPlugin/source/WriterOperations.h"
#include "WordAddin/writerPlugin/source/WriterSupport.h"
#include "common/DownloadedCopy.h"
#include "common/Log.h"
#include "common/MapStore.h"
#include "common/Messages.h"
#include "common/TempCopies.h"
#include "common/UserFiles.h"
#include "platform/core/RuntimeError.h"
#include "platform/files/Files.h"
#include "platform/office/Clipboard.h"

namespace tavo::writer {
namespace {

namespace xml = platform::xml;

}  // namespace

std::string WriterOperations::OpenDocumentInWord(const std::string& response, const std::string&, const std::string&) {
  Ref<word::Application> app;
  bool screenOff = false;
  std::string why;
  try {
    app = Word();
    xml::Document answer;
    if (!answer.loadXML(response)) platform::Raise(platform::err::Automation, answer.parseError());
    WriteLog(state_, "Document Details" + answer.documentElement().xml(), "Info");
    const std::string content = TextAt(answer, "//methodResponse/view/content");
    const std::string name = TextAt(answer, "//methodResponse/view/document_name");
    const std::string nameUrl = TextAt(answer, "//methodResponse/view/document_name_url");
    const std::string id = TextAt(answer, "//methodResponse/view/document_id");
    const std::string version = TextAt(answer, "//methodResponse/view/version");
    // The copy, its pictures folder and its record are named after the file the document list
    // asked about: the one the file-name form names, unless that file is not the add-in's to
    // replace. A file-name form that leads out of the user's folder is not used for any of them.
    const MapFile map(MapFilePath(state_));
    if (!map.Loaded()) throw FlowFailed{};
    const DownloadedCopy copyFile = CopyOfDownload(state_, map, id, nameUrl);
    if (copyFile.path.empty())
      platform::Raise(platform::err::BadFileNameOrNumber, "The document's file name leaves the user folder: " + nameUrl);
    state_.gDocumentExtension = copyFile.extension;
    const std::string copyNameUrl = copyFile.nameUrl;
    const std::string localName = copyNameUrl + copyFile.extension;
    const std::string localPath = copyFile.path;

    // An earlier copy open in Word would keep its file from being replaced.
    if (app->Documents().Count() > 0)
      for (const Ref<word::Document>& open : app->Documents().List())
        if (open->Name() == localName) open->Close();

    const std::string downloadPath = DownloadHtmlPath(state_);
    platform::files::WriteAllBytes(downloadPath, PageForWord(content));

    int viewType = 0;
    if (app->Documents().Count() > 0) viewType = app->ActiveWindow()->View().Type();
    app->Documents().Open({.fileName = downloadPath, .addToRecentFiles = false});
    WriteLog(state_, "Local File Path is " + localPath, "Info");

    app->SetScreenUpdating(false);
    screenOff = true;
    word::Selection& selection = app->Selection();
    selection.WholeStory();
    selection.Copy();
    selection.Collapse();
    app->SetScreenUpdating(true);
    screenOff = false;
    app->ActiveDocument()->Close();

    Ref<word::Document> copy = app->Documents().Add({.visible = true});
    copy->Activate();
    app->Selection().Paste();
    copy->ActiveWindow()->Activate();
    // The paste leaves an empty paragraph after the content: select it and remove it.
    app->Selection().MoveRight({.unit = word::unit::Character, .count = 1, .extend = 1});
    app->Selection().Delete({.unit = word::unit::Character, .count = 10});
    app->Selection().MoveUp({.unit = word::unit::Line, .count = 10000});
    platform::office::clipboard::Clear();

    platform::files::DeleteFileA(localPath);
    copy->SaveAs({.fileName = localPath, .password = state_.gLoginPassword});
    // A copy the user does not keep goes when Word quits, as long as it is then as it is now. A
    // copy the user keeps stays, also when an earlier download of it in this run was temporary
    // (the keep-local choice was changed in between).
    if (state_.gSaveLocalFlag != "1") RecordTempCopy(state_, localPath);
    else KeepTempCopy(state_, localPath);
    if (app->Documents().Count() > 0)
      app->ActiveWindow()->View().SetType(viewType != 0 ? viewType : word::view_type::PrintLayout);

    const DocumentMapRecord copyRecord{id, name, copyNameUrl, version, localPath};
    if (!UpdateMapXml(state_, copyRecord)) throw FlowFailed{};
    RemoveOtherRecordsOfCopy(state_, copyRecord);

    WriteLog(state_, "Document " + name + " Opened Sucessfully ", "Info");
    platform::files::DeleteFileA(downloadPath);
    const std::string pictures = state_.gUserDocsFolder + copyNameUrl + "_files";
    WriteLog(state_, "Attempting to delete the folder " + pictures, "Info");
    DeleteFolderIfPresent(state_, pictures, "Folder " + pictures + " deleted", "Folder " + pictures + " not found");
    return localName;
  } catch (const platform::RuntimeError& e) {
    why = e.description();
  } catch (const FlowFailed& failure) {
    why = failure.description;
  }
  // Word is not left without screen updates by a failure in between.
  if (screenOff && app) app->SetScreenUpdating(true);
  WriteLog(state_, "Error While Opening The Document | " + why, "Error");
  ShowMessage(state_, Msg(state_, "gMsg16"), 0);
  return "";
}

}  // namespace tavo::writer
