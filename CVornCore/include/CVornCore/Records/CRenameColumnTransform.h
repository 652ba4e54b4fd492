#pragma once
// The record of a rename-column step.

#include "CVornCore/Records/CTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CRenameColumnTransform : public CTransformRecord<CRenameColumnTransform> {
public:
    static constexpr int32_t code = 14;

    CRenameColumnTransform(std::string oldName, std::string newName)
        : m_oldName(std::move(oldName))
        , m_newName(std::move(newName))
    {
    }

    [[nodiscard]] const std::string& oldName() const noexcept { return m_oldName; }
    [[nodiscard]] const std::string& newName() const noexcept { return m_newName; }

    // Seed kindCode, then S(oldName), S(newName).
    [[nodiscard]] uint64_t hash() const override;
    // [newName].
    [[nodiscard]] std::vector<std::string> outColumns() const override { return {m_newName}; }
    // [oldName].
    [[nodiscard]] std::vector<std::string> inColumns() const override { return {m_oldName}; }
    // The input with every entry equal to oldName replaced by newName.
    [[nodiscard]] std::vector<std::string> resultColumns(const std::vector<std::string>& inputColumns) const override;

private:
    std::string m_oldName;
    std::string m_newName;
};

} // namespace cvorn
