#include "document/run/CalculationRun.h"

CalculationRun::CalculationRun(const QString& programPath, const QString& workingFolder)
    : m_RunInfo(programPath, workingFolder)
{
}

QIODevice& CalculationRun::BeginDeck()
{
    m_Input.close();
    m_Input.setData(QByteArray());
    m_Input.open(QIODevice::WriteOnly);
    return m_Input;
}

void CalculationRun::Start(qint32 originX, qint32 originY, qint32 progressTotal)
{
    m_Input.close();
    m_RunInfo.OriginX = originX;
    m_RunInfo.OriginY = originY;
    m_RunInfo.Start(m_Input.data(), progressTotal);
}
