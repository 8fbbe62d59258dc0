#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/pipeline/publisher_window.h"
#include "console/pipeline/site_uploads.h"
#include "console/pipeline/upload_check.h"
#include "console/records/local_folders.h"
#include "console/station_actions.h"
#include "console/window/tform1.h"
#include "console/window/tick_scheduler.h"

namespace vantrel {

// Each part's view of the station, as a small adapter over the window: what
// the part reads is a named fact, what it shows goes to the control that
// shows it.
struct TForm1::Mediators {
  // What every part may ask of the station: to tell, to keep a journal line,
  // to launch a script, to wait.
  class Actions : public StationActions {
   public:
    explicit Actions(TForm1& form) : form_(form) {}
    void Note(const std::string& message) override { form_.Note(message); }
    void ReportFailure(const std::string& message) override { form_.ReportFailure(message); }
    void JournalLine(const std::string& text, const std::vector<std::string>& more) override {
      form_.JournalLine(text, more);
    }
    LaunchId LaunchScript(const std::string& path, bool keepOutput) override {
      return form_.LaunchScript(path, keepOutput);
    }
    void Wait(std::uint32_t milliseconds) override { form_.Wait(milliseconds); }
    void Repaint() override { form_.Repaint(); }

   private:
    TForm1& form_;
  };

  // The publisher's: the night and the places in the boxes, the lists and
  // the status line.
  class Publishing : public PublisherWindow {
   public:
    explicit Publishing(TForm1& form) : form_(form) {}
    std::string Night() const override { return form_.Edit2.Text(); }
    void ShowLastNumber(const std::string& number) override { form_.Edit13.SetText(number); }
    PublicationPlaces Places() const override {
      return {form_.Edit10.Text(), form_.Edit8.Text(), form_.Edit5.Text(),
              form_.Edit3.Text(),  form_.Edit1.Text(), form_.notSetUp_};
    }
    bool Pause() const override { return form_.CheckBox1.Checked(); }
    void ListMeteor(const std::string& line) override { form_.ListBox2.Add(line); }
    void ListUpload(const std::string& line) override { form_.ListBox3.Add(line); }
    bool UploadListed(const std::string& line) const override {
      const auto& uploads = form_.ListBox3.Items();
      return std::find(uploads.begin(), uploads.end(), line) != uploads.end();
    }
    void SetStatus(StationStatus::Part part, const std::string& text) override {
      form_.Status.Set(part, text);
    }
    void UploadChecked(const std::string& line) override {
      form_.services_.view.UploadChecked(line);
    }

   private:
    TForm1& form_;
  };

  // The site uploads': the files they put up, the server and its account,
  // and whether a meteor's publication is under way.
  class SiteUploading : public SiteUploads::Mediator {
   public:
    explicit SiteUploading(TForm1& form) : form_(form) {}
    std::int64_t ElapsedMs() override { return form_.services_.clock.ElapsedMs(); }
    std::string StationName() const override { return form_.Edit10.Text(); }
    // Until the first check tick has gone on from tonight's ledger, a script
    // that a stopped station left running is not known yet: it may be.
    bool PublicationUnderWay() override {
      return form_.startingNight_ || form_.publisher_.PublicationUnderWay();
    }
    std::function<std::string()> SiteFileMaker(SiteFile file) override {
      if (file == SiteFile::kReport) return form_.publisher_.SiteReportPage();
      // The site's copy names no folder of this machine.
      StationHealth site = form_.Health();
      const LocalFolders local = LocalFolders::Of(form_.services_.fileSystem);
      site.drive.clear();
      for (std::string* text : {&site.lastFailure, &site.publishingHeld, &site.lastCheckOutcome})
        *text = local.Hide(std::move(*text));
      const auto& statusText = form_.services_.statusText;
      return [text = statusText ? statusText(site) : ""] { return text; };
    }
    UploadAccount Account() override {
      const StationServices& services = form_.services_;
      UploadAccount read = ReadUploadAccount(
          services.fileSystem, services.fileSystem.HostPath(kLoginFile), services.ftpHost);
      if (!services.hostFault.empty()) {
        read.account.reset();
        read.fault = services.hostFault;
      }
      return read;
    }
    std::unique_ptr<FtpRun<SiteUploadOutcome>> RunWithServer(
        const FtpAccount& account, std::chrono::seconds timeout,
        FtpRun<SiteUploadOutcome>::Work work, FtpRun<SiteUploadOutcome>::Unopened unopened,
        std::function<void()> ended) override {
      const StationServices& services = form_.services_;
      std::function<void()> posted;
      if (ended)
        posted = [&poster = services.poster, ended = std::move(ended)] { poster.Post(ended); };
      return std::make_unique<FtpRun<SiteUploadOutcome>>(services.background, *services.ftp,
                                                         account, timeout, std::move(work),
                                                         std::move(unopened), std::move(posted));
    }
    void Note(const std::string& message) override { form_.Note(message); }
    void JournalLine(const std::string& line) override { form_.JournalLine(line); }
    void SiteUploadFailing(const std::string& text) override {
      form_.Status.Set(StationStatus::kSiteUpload, text);
    }

   private:
    TForm1& form_;
  };

  // The tick scheduler's: how the publications stand, with the site uploads
  // taking their turns, and the ticks run as the window's tasks.
  class Scheduling : public TickScheduler::Mediator {
   public:
    explicit Scheduling(TForm1& form) : form_(form) {}
    bool MeteorsWait() const override { return form_.publisher_.MeteorsWait(); }
    bool PublicationUnderWay() override {
      return form_.publisher_.PublicationUnderWay() || form_.siteUploads_.Running();
    }
    bool SiteUploadUnderWay() const override { return form_.siteUploads_.Running(); }
    bool LastCheckFailed() const override { return form_.publisher_.LastCheckFailed(); }
    bool CheckWaitsForScript() const override { return form_.publisher_.CheckWaitsForScript(); }
    void StartCheckIfScriptEnded() override { form_.publisher_.StartCheckIfScriptEnded(); }
    void RunTask(const std::function<void()>& task) override { form_.RunTask(task); }
    void PublishCopied(std::int64_t tickBeganMs) override { form_.PublishFromCopy(tickBeganMs); }

   private:
    TForm1& form_;
  };

  // A look from outside: the controls by their names, nothing else.
  class Shown : public ShownControls {
   public:
    explicit Shown(const TForm1& form) : form_(form) {}
    const TEdit* FindEdit(ControlId id) const override { return form_.FindEdit(id); }
    const TListBox* FindList(ControlId id) const override { return form_.FindList(id); }
    const TCheckBox* FindCheckBox(ControlId id) const override { return form_.FindCheckBox(id); }
    const DirectoryView* FindDirectoryList(ControlId id) const override {
      return form_.FindDirectoryList(id);
    }
    const StationTimer* FindTimer(ControlId id) const override { return form_.FindTimer(id); }

   private:
    const TForm1& form_;
  };

  explicit Mediators(TForm1& form)
      : actions(form), publishing(form), siteUploading(form), scheduling(form), shown(form) {}

  Actions actions;
  Publishing publishing;
  SiteUploading siteUploading;
  Scheduling scheduling;
  Shown shown;
};

}  // namespace vantrel
