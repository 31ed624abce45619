// The publish and mail commands of a document as the application offers
// them: the application hands its service to every document it makes; a
// document without one leaves both commands disabled.
#pragma once

class CCorvaneDoc;

class APagePublishing {
public:
    virtual ~APagePublishing() = default;
    // The Publish dialog, then the pages it chooses published as it says.
    virtual void Publish(CCorvaneDoc& doc) = 0;
    // The Mail settings dialog, then a PDF of the pages it chooses handed to the mail program.
    virtual void Mail(CCorvaneDoc& doc) = 0;
};
