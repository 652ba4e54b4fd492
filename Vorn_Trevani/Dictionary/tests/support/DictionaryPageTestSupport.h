#pragma once
// A project for the tests of the dictionary's pages and their views: frames
// added by name with text columns, as their reads leave them.

#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"

#include <VornCore/Preview/Schema.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace vorn::test {

struct DictionaryPageFixture {
    RecordingEnvironment environment;
    Document document{[this] {
        DocumentServices services = environment.services();
        services.makeFrameController = stubFrameControllers();
        return services;
    }(), DocumentFeatures{{}, {DocumentTabBarAdapter::managerType()}}};

    std::shared_ptr<DataFrame> addFrame(const std::string& name, std::initializer_list<const char*> columns = {"name", "total"})
    {
        auto frame = DataFrame::make(&document, flowFrame(name), QRectF(0, 0, 100, 100));
        document.itemsManager()->addItem({frame}, false);
        auto schema = std::make_shared<Schema>();
        for (const char* column : columns)
            schema->columns.emplace_back(column, CastableType::String(), "VARCHAR");
        editState(*frame, [&](FrameState& state) { state.schema = schema; }, FrameChange::schema);
        return frame;
    }
};

} // namespace vorn::test
