// The integrity audit of a document of frames alone.

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentIntegrity.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

// Checks both outcomes of the audit, the returned violations and the messages captured by the
// environment. The environment is declared first because the document uses its services and must
// be destroyed before it.
TEST(DocumentIntegrity, FramesOnlyFindNothingAndSendNothing)
{
    RecordingEnvironment environment;
    Document document(environment.services());
    document.setItems({DataFrame::make(&document, flowFrame("a")), DataFrame::make(&document, flowFrame("b"))});
    EXPECT_TRUE(auditDocumentIntegrity(document, QStringLiteral("encode")).empty());
    EXPECT_TRUE(environment.capturedMessages.empty());
}
