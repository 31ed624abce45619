// One Corvane per user session. The first start takes the program's name on
// the session bus; a later start finds the name taken, hands the documents it
// was given (or nothing) to the copy that holds it, and ends: that copy opens
// them, or with none brings its window forward. Any program of the session
// may take the name first, so the documents are handed only to a Corvane of
// this user, the same program as this one.
#pragma once

#include <QDBusConnection>
#include <string>
#include <vector>

namespace SessionInstance {

// True when this process holds the name now; false when another process held it first.
bool ClaimName(QDBusConnection& ioBus);

// Empty when the name's holder is a Corvane of this user (its process runs this program's executable);
// else why the documents are not handed to it.
std::string WhyTheHolderIsNotOurs(QDBusConnection& ioBus);

// Calls Open for each document (by its absolute path), or Activate when there is none, on the copy that
// holds the name, waiting a bounded time for one that is still starting. Answers a line for each
// request that was refused or not answered; empty when every request was taken.
std::vector<std::string> HandOver(QDBusConnection& ioBus, const std::vector<std::string>& inDocuments);

}  // namespace SessionInstance
