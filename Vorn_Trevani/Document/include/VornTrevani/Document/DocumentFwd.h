#pragma once
// The document's types by name only, with their pointer types: for headers
// and sources that hold or pass a document, an item, a manager or a frame's
// controller without reaching into one. Whoever calls into one of them
// includes its own header.

#include <memory>

namespace vorn {

class DataFolder;
class DataFrame;
class Document;
class DocumentCanvas;
class DocumentItem;
class DocumentItemsManager;
class DocumentLayoutManager;
class DocumentManager;
class DocumentSelectionManager;
class DocumentSheetsManager;
class DocumentSourcesManager;
class DocumentTabBar;
class DocumentWindow;
class DynamicFrameRecord;
class FrameController;
class SaveFindings;
struct DocumentServices;
struct FrameState;

using DataFolderPtr = std::shared_ptr<DataFolder>;
using DataFramePtr = std::shared_ptr<DataFrame>;
using DocumentItemPtr = std::shared_ptr<DocumentItem>;
using DocumentManagerPtr = std::unique_ptr<DocumentManager>;
using DynamicFrameRecordPtr = std::shared_ptr<DynamicFrameRecord>;
using FrameControllerPtr = std::shared_ptr<FrameController>;
using FrameStatePtr = std::shared_ptr<const FrameState>;

} // namespace vorn
