// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The favorite list over FTP, for the window's two Ftp buttons and the
// command line: connect, change to the remote folder, then either download
// the remote file into a private file and load it, or write the shown list
// (through the session, like every save) and upload it under a part name
// that is renamed over the remote file once complete. The protocol is
// net/FtpClient's; this is the sequence around it and its messages. Events
// arrive on the thread that made it.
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
struct FavoriteTransferSettings {
  AppSettings stored;
  int connectTimeoutMs = 20000;
  int idleTimeoutMs = 30000;
  // The whole transfer: the larger of this and the stored time limit; and
  // the largest download.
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

class FavoriteTransfer {
 public:
  // Reports through the session's status sink and question seam.
  explicit FavoriteTransfer(ListSession& session);
  // A running transfer is cut off; its local file is removed.
  ~FavoriteTransfer() = default;
  FavoriteTransfer(const FavoriteTransfer&) = delete;
  FavoriteTransfer& operator=(const FavoriteTransfer&) = delete;

  FavoriteTransferSettings& Settings() { return settings_; }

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
  // The steps, in their order.
  void LoggedIn(const FtpResult& result);
  void InFolder(const FtpResult& result);
  void Downloaded(const FtpResult& result);
  void Uploaded(const FtpResult& result);
  void RenamedOver(const FtpResult& result);
  void MovedAside(const FtpResult& result);
  void RenamedAfterMovingAside(const FtpResult& result);
  void PutBack(const FtpResult& result);
  void UploadDone();
  // The upload cannot take the file's place: its part file goes, then the
  // transfer fails with `failure`.
  void RemovePartAndFail(const std::string& failure);

  bool RefuseWhileBusy();
  // The message for the first field that holds a control character, or empty.
  std::string InvalidField(const std::string& host, const std::string& user, const std::string& password,
                           const std::string& remoteDir, const std::string& remoteFile) const;
  // The transfer of the settings' favorite file with a private local file.
  void StartWithLocalFile(FtpDirection direction, const std::string& local);
  // A result that is no answer of the server (the connection broke, the
  // login failed) ends the transfer: true then.
  bool Broken(const FtpResult& result);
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
  FavoriteTransferSettings settings_;
  LocalFile local_;
  FtpClient client_;

  // The transfer in progress.
  FtpDirection direction_ = FtpDirection::Download;
  std::string remoteDir_;
  std::string remoteFile_;
  std::string localFile_;
  bool running_ = false;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace quill
