// Device and proofer print settings.
#include "Models/DevicePreferencesModel.h"

DevicePreferencesModel::~DevicePreferencesModel() = default;

void DevicePreferencesModel::assign(bool underprint, int rotation)
{
    m_underprint = underprint;
    m_rotation = rotation;
    m_set = true;
}

boost::shared_ptr<DevicePreferencesModel> DevicePreferencesModel::createUnset()
{
    return boost::shared_ptr<DevicePreferencesModel>(new DevicePreferencesModel);
}

ProoferPreferencesModel::ProoferPreferencesModel(bool underprint, int rotation, bool generatePreview,
                                                 int resumeCondition, double verticalMargin)
    : DevicePreferencesModel(underprint, rotation), m_resumeCondition(resumeCondition),
      m_generatePreview(generatePreview), m_verticalMargin(verticalMargin)
{}

void ProoferPreferencesModel::assign(bool underprint, int rotation, bool generatePreview, int resumeCondition,
                                     double verticalMargin)
{
    DevicePreferencesModel::assign(underprint, rotation);
    m_generatePreview = generatePreview;
    m_resumeCondition = resumeCondition;
    m_verticalMargin = verticalMargin;
}

boost::shared_ptr<ProoferPreferencesModel> ProoferPreferencesModel::createUnset()
{
    boost::shared_ptr<ProoferPreferencesModel> model(new ProoferPreferencesModel);
    model->clearSet();
    return model;
}
