#include "model/ModelClasses.h"

#include "platform/Archive.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/OCurva.h"
#include "model/OForce.h"
#include "model/OGabion.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
#include "model/OOstrelLayer.h"
#include "model/OPoint.h"
#include "model/OPressure.h"
#include "model/ORinfo.h"
#include "model/ORinfoStrength.h"
#include "model/OSoil.h"
#include "model/OStrata.h"
#include "model/OWater.h"

void registerModelClasses(ArchiveClassRegistry& registry)
{
    registry.add<OPoint>();
    registry.add<OSoil>();
    registry.add<OWater>();
    registry.add<OStrata>();
    registry.add<OPressure>();
    registry.add<OForce>();
    registry.add<OGabion>();
    registry.add<OGabionWall>();
    registry.add<ORinfo>();
    registry.add<OBlock>();
    registry.add<OOstrelLayer>();
    registry.add<OOstrel>();
    registry.add<OAashto>();
    registry.add<OCurva>();
    registry.add<ORinfoStrength>();
}
