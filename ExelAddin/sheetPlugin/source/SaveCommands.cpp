// The Save and Publish commands: the active workbook is saved on disk without an open password
// (so that its bytes can be sent), only ".xls" workbooks go online, and afterwards the workbook
// is kept in the user's folder protected with the account password. A save or add that fails
// leaves the workbook where it was, its file protected as before.
#include "ExelAddin/sheetPlugin/source/ExcelAlerts.h"
#include "ExelAddin/sheetPlugin/source/FileNames.h"
#include "ExelAddin/sheetPlugin/source/SheetOperations.h"
#include "common/Log.h"
#include "common/MapFile.h"
#include "common/MapStore.h"
#include "common/Messages.h"
#include "common/StoredSecret.h"
#include "common/TempCopies.h"
#include "common/UserFiles.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Text.h"
#include "platform/files/Files.h"

namespace tavo::sheet {
namespace {

namespace text = platform::text;

}  // namespace

void SheetOperations::SaveInSheet() { SaveActiveWorkbook(Route::Save); }

void SheetOperations::SaveInSheetShare() { SaveActiveWorkbook(Route::Publish); }

void SheetOperations::SaveActiveWorkbook(Route route) {
  const bool save = route == Route::Save;
  std::string description;
  try {
    const office::Ref<excel::Workbook> book = WorkbookToSend(
        {.noWorkbook = save ? std::string("Open a Workbook and then Save.") : state_.strings["gMsg68"],
         .neverSaved = "The Workbook has to be locally saved for it to be added to Tavo. Please 'Save' the file "
                       "before adding it to Tavo.",
         .notXls = save ? state_.strings["gMsg36"]
                        : std::string(" File cannot be added. Please save the file as .xls and save.")});
    if (!book) return;
    state_.gDocumentExtension = ".xls";
    sentToService_ = false;
    overwriteAsked_ = false;
    addFailed_ = false;
    if (save ? UpdateInSheet(false) : UpdateInSheetShare(false)) {
      // The add has put the workbook back where it was and told the user to add it again.
      if (addFailed_) return;
      KeepActiveWorkbook();
      // A temporary download that holds what the service now holds may go at shut-down.
      if (sentToService_) RestampTempCopy(state_, Excel()->ActiveWorkbook()->FullName());
      return;
    }
  } catch (const platform::RuntimeError& e) {
    description = e.description();
  }
  ProtectSentWorkbook();
  WriteLog(state_, "Error While Saviing the WorkBook " + description, "Error");
  ShowMessage(state_, save ? std::string("An Error occurred while saving the Workbook") : state_.strings["gMsg64"], 0);
}

office::Ref<excel::Workbook> SheetOperations::WorkbookToSend(const RefusalTexts& texts) {
  sentPassword_.reset();
  office::Ref<excel::Application> app = Excel();
  if (app->Workbooks().Count() == 0) {
    ShowMessage(state_, texts.noWorkbook, 0);
    return nullptr;
  }
  office::Ref<excel::Workbook> book = app->ActiveWorkbook();
  if (text::Trim(book->Path()).empty()) {
    ShowMessage(state_, texts.neverSaved, 0);
    return nullptr;
  }
  currentWorkbookPath_ = book->Path() + "\\" + book->Name();
  book->Save();
  std::optional<std::string> kept = KeptPassword(currentWorkbookPath_);
  {
    AlertsOff quiet(*app);
    book->SaveAs({.filename = currentWorkbookPath_, .password = "", .accessMode = excel::access_mode::NoChange});
  }
  sentPath_ = currentWorkbookPath_;
  sentPassword_ = std::move(kept);
  const std::string extension = ExtensionOf(book->Name());
  if (extension == "xls") return book;
  book->Save();
  ProtectInUserFolder(*book);
  ShowMessage(state_, extension + texts.notXls, 0);
  return nullptr;
}

// A question answered on the way may have moved the workbook (an add): it is taken as it is now.
void SheetOperations::KeepActiveWorkbook() {
  office::Ref<excel::Workbook> book = Excel()->ActiveWorkbook();
  book->Save();
  ProtectInUserFolder(*book);
}

// Another file of the same name in the user's folder may be the local copy of another online
// workbook: it is never replaced by this one. Nor does this one take the place of such a copy
// that is gone (deleted by hand): the map record still names that place, and the next Save would
// send this workbook over that online workbook.
void SheetOperations::ProtectInUserFolder(excel::Workbook& book) {
  const std::string target = state_.gUserDocsFolder + text::Trim(book.Name());
  const auto recorded = [&] {
    const MapFile map(MapFilePath(state_));
    return map.Loaded() && map.WorkbookOfFile(target);
  };
  if (!text::EqualsText(target, book.FullName()) && (platform::files::FileExists(target) || recorded())) {
    WriteLog(state_, "The Workbook stays at " + book.FullName() + ": " + target + " is another file or a linked copy's",
             "Info");
    return;
  }
  AlertsOff quiet(*Excel());
  book.SaveAs({.filename = target, .password = state_.gLoginPassword, .accessMode = excel::access_mode::NoChange});
}

std::optional<std::string> SheetOperations::KeptPassword(const std::string& path) {
  try {
    const MapFile map(MapFilePath(state_));
    if (map.Loaded()) {
      if (const MapRecord record = map.WorkbookOfFile(path)) {
        const std::string stored = DecodeStoredSecret(record.StoredPassword());
        return stored.empty() ? state_.gLoginPassword : stored;
      }
    }
  } catch (const platform::RuntimeError& e) {
    WriteLog(state_, "Error While reading the record of the WorkBook " + e.description(), "Error");
  }
  if (InUserDocsFolder(state_, path)) return state_.gLoginPassword;
  return std::nullopt;
}

void SheetOperations::ProtectSentWorkbook() {
  if (!sentPassword_) return;
  try {
    office::Ref<excel::Application> app = Excel();
    for (const office::Ref<excel::Workbook>& book : app->Workbooks().List()) {
      if (!SamePath(book->FullName(), sentPath_)) continue;
      AlertsOff quiet(*app);
      book->SaveAs(
          {.filename = book->FullName(), .password = *sentPassword_, .accessMode = excel::access_mode::NoChange});
      WriteLog(state_, "The WorkBook is protected again at " + book->FullName(), "Info");
    }
    // Once is enough: the flow's later failure path finds nothing left to do.
    sentPassword_.reset();
  } catch (const platform::RuntimeError& e) {
    WriteLog(state_, "Error While protecting the WorkBook again " + e.description(), "Error");
  }
}

}  // namespace tavo::sheet
