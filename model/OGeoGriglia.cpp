/*
 * Builds reinforcement layers in one of two ways: blank for a definition, or as the back twin of a
 * front layer. The twin copies the front layer's definition link and generated values but leaves
 * its geometry at zero.
 */
#include "model/OGeoGriglia.h"

OGeoGriglia::OGeoGriglia(ORinfo* rinfo) : Rinfo(rinfo) {}

OGeoGriglia::OGeoGriglia(TwinOf twin)
    : Source(&twin.front), Rinfo(twin.front.Rinfo.get()), Level(twin.front.Level),
      m_nShape(twin.front.m_nShape), m_bFaceWrap(twin.front.m_bFaceWrap),
      m_bDoubled(twin.front.m_bDoubled), DesignStrength(twin.front.DesignStrength),
      LayerLength(twin.front.LayerLength), Direction(twin.front.Direction),
      RuptureSafety(twin.front.RuptureSafety), PullOutSafety(twin.front.PullOutSafety),
      Reinforcement(twin.front.Reinforcement)
{
}
