// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The favorite list over FTP: the sequence around the client (connect,
// folder change, transfer, load) and its messages, for the window's two Ftp
// buttons and the command line. Events arrive on the thread that made it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "net/FtpClient.h"
#include "session/ListSession.h"
#include "settings/AppSettings.h"

namespace quill {

enum class FtpDirection { Download = 0, Upload = 1 };

// The stored settings (the FTP values, the password scrambled as stored) and
// the transfer's limits.
struct FtpTransferSettings {
  AppSettings stored;
  int connectTimeoutMs = 20000;
  int idleTimeoutMs = 30000;
  // The whole transfer: the larger of these two; and the largest download.
  int totalTimeoutMs = 300000;
  std::uint64_t maxDownloadBytes = std::uint64_t{1} << 30;
  std::string caFile;  // for "ftps://" hosts; empty: the system's certificates
};

// The remote name an upload goes to before it is renamed over the file.
std::string FtpPartName(const std::string& remoteFile);
// Where the old file is moved for that moment when the server refuses to
// rename onto an existing file.
std::string FtpAsideName(const std::string& remoteFile);

// The settings' proxy without the user and password it may hold
// ("http://user:secret@proxy:3128" gives "http://proxy:3128"), for a log.
std::string ProxyWithoutCredentials(const std::string& proxy);

// What a downloaded favorite list is named: the favorite file's name, else
// the remote file's; never the private file it was downloaded into.
std::string FavoriteListName(const std::string& favoriteFile, const std::string& remoteFile);

class FtpTransfer : private FtpEvents {
 public:
  // Reports through the session's status sink and question seam.
  explicit FtpTransfer(ListSession& session);
  // A running transfer is cut off; its local file is removed.
  ~FtpTransfer() override = default;

  FtpTransferSettings& Settings() { return settings_; }

  // ButtonFtpLoad: downloads the remote favorite file into a private
  // temporary file and loads it. FavoriteLoaded is set whatever happens.
  void FtpLoad();
  // ButtonFtpSave: after "FTP Upload GPX" (when WarnSaveFtp is on), writes
  // the shown waypoints as GPX and uploads them.
  void FtpSave();

  // Starts one transfer of localFile; false (and "Already connected!") while
  // one is busy, and false before any connection when a field holds a
  // control character ("Invalid user!", naming the field). An upload arrives
  // under FtpPartName first and is renamed over the remote file once
  // complete; a server that refuses to rename onto an existing file gets the
  // old file moved aside (FtpAsideName) first and removed after. When the
  // upload cannot take the file's place, its part file is removed.
  bool StartFtpTransfer(FtpDirection direction, const std::string& host, const std::string& user,
                        const std::string& scrambledPassword, const std::string& remoteDir,
                        const std::string& remoteFile, const std::string& localFile);

  // Cuts the running transfer off (the window closes): no message or load
  // follows, the local file goes and onFinished(false) is called.
  void Cancel();
  // Hands the completed download's local file to the caller, who removes it
  // (for a load that has to wait its turn).
  std::string TakeLocalFile();

  // While the client is connected or the downloaded list is still loading.
  bool Busy() const { return running_ || client_.Connected(); }
  bool Connected() const { return client_.Connected(); }
  const FtpClient& Client() const { return client_; }

  // What a completed download is handed to; the session's LoadFile unless
  // set (the command line keeps the file instead). True when it was taken.
  std::function<bool(const std::string& localFile)> loadDownloaded;
  // Once per started transfer, when it has ended; true when it completed.
  std::function<void(bool ok)> onFinished;
  // Every step and outcome, for a log; never with the password.
  std::function<void(bool error, const std::string& text)> onEvent;

 private:
  void OnConnect() override;
  void OnSuccess(int code) override;
  void OnFailure(bool& handled, int code) override;
  void OnError(int number, const std::string& text) override;
  void OnConnectionFailed() override;
  void OnAuthenticationFailed(bool& handled) override;
  void OnInvalidHost(bool& handled) override;
  void OnUnSupportedFunction(int code) override;

  bool RefuseWhileBusy();
  // The message for the first field that holds a control character, or empty.
  std::string InvalidField(const std::string& host, const std::string& user, const std::string& password,
                           const std::string& remoteDir, const std::string& remoteFile) const;
  // The steps after an upload, until the file is in its place or given up.
  void FinishUpload(bool ok);
  void UploadDone();
  // The transfer of the settings' favorite file with a private local file.
  void StartWithLocalFile(FtpDirection direction, const std::string& local);
  void Fail(const std::string& message);
  void Finish(bool ok);
  void Report(bool error, const std::string& text) const;
  std::string RemotePath(const std::string& name) const;
  std::string TransferFigures() const;

  // The private local file of a transfer; removed only after the client,
  // declared below and so gone first, can no longer write it.
  struct LocalFile {
    std::string path;
    bool owned = false;
    void Own(const std::string& file);
    void Remove();
    ~LocalFile() { Remove(); }
  };

  ListSession& session_;
  FtpTransferSettings settings_;
  LocalFile local_;
  FtpClient client_;

  // The transfer in progress.
  FtpDirection FtpDirection_ = FtpDirection::Download;
  std::string FtpHostText_;
  std::string FtpUserText_;
  std::string FtpPasswordText_;
  std::string FtpRemoteDir_;
  std::string FtpRemoteFile_;
  std::string FtpLocalFile_;
  bool running_ = false;
  std::chrono::steady_clock::time_point started_;
  // Where an upload stands once its bytes are on the server.
  enum class UploadStep { kNone, kRename, kMoveAside, kRenameAgain, kPutBack, kRemoveAside, kRemovePart };
  UploadStep uploadStep_ = UploadStep::kNone;
  std::string uploadFailure_;
};

}  // namespace quill
