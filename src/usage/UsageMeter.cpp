/*
 * Adds the live connection to a fresh copy of History's sum, so repeated reports never count it
 * twice; the returned reference points to m_result, which the next call overwrites.
 */
#include "usage/UsageMeter.h"

const PeriodUsage& CUsageMeter::Measure(std::span<const HistoryRecord> records, const LiveConnection& live,
                                        const UsageSettings& settings, UnixTime now) {
    if (!m_valid || records.size() != m_records || !(settings == m_settings) ||
        !m_history.period.Holds(now)) {
        m_history = ComputePeriodUsage(records, {}, settings, now);
        m_records = records.size();
        m_settings = settings;
        m_valid = true;
    }
    m_result = m_history;
    AddLiveConnection(m_result, live);
    return m_result;
}
